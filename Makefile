# Two entry points: `make run` and `make test`. Both install what is missing first.
SHELL := /bin/bash
BUILD     ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
CORE_BUILD ?= build-core
DEB_BUILD ?= build-deb
FUZZ_BUILD ?= build-fuzz
# Where `make run` keeps the user's ora.dat and hom.cfg: no clean removes it.
RUN_DIR   ?= run
# Seconds each fuzz target runs: `make fuzz`, and within `make test` (side by side).
FUZZ_TIME ?= 600
FUZZ_SMOKE_TIME ?= 20
JOBS      ?= $(shell nproc)
DEB_PACKAGES := cmake g++ clang make pkg-config libncurses-dev libgtest-dev tmux locales libc-l10n luit ser2net

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# Our own trees treat warnings as errors; a packager's build need not.
WERROR := -DORA_WERROR=ON

.PHONY: all deps build asan clang core-build core fuzz-build fuzz run test test-spreadsheet bench deb lintian valgrind clean

all: build

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

CONFIGURE_BUILD = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR)

# A tree's CMakeCache.txt says it is configured, whatever generator did it.
$(BUILD)/CMakeCache.txt: CMakeLists.txt
	$(CONFIGURE_BUILD)

$(ASAN_BUILD)/CMakeCache.txt: CMakeLists.txt
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DORA_SANITIZE=ON $(WERROR)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The tree also builds warning-free with clang.
$(CLANG_BUILD)/CMakeCache.txt: CMakeLists.txt
	CXX=clang++ cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR)

clang: deps $(CLANG_BUILD)/CMakeCache.txt
	cmake --build $(CLANG_BUILD) -j $(JOBS)

# The core alone (record, file, serial line, protocol, command line) in a tree
# that has no framework and asks for no terminal library, with its tests.
$(CORE_BUILD)/CMakeCache.txt: CMakeLists.txt
	cmake -S . -B $(CORE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORA_CORE_ONLY=ON $(WERROR)

core-build: deps $(CORE_BUILD)/CMakeCache.txt
	cmake --build $(CORE_BUILD) -j $(JOBS)

core: core-build
	cd $(CORE_BUILD) && ctest --output-on-failure -j $(JOBS)

# The libFuzzer targets of fuzz/, built with clang in a tree of their own.
$(FUZZ_BUILD)/CMakeCache.txt: CMakeLists.txt
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORA_FUZZ=ON $(WERROR)

fuzz-build: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_TIME)

# Only what it runs: the program, the simulator and the help file, not the
# tests. A tree configured once is not configured again (its build notices a
# changed CMakeLists.txt by itself).
run: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || $(CONFIGURE_BUILD)
	cmake --build $(BUILD) -j $(JOBS) --target ora ora-sim orahelp
	tools/run_with_sim.sh $(BUILD) $(RUN_DIR)

# The core tree is only built here: its tests are the core's tests of the
# main tree, which run below. LibreOffice Calc is the spreadsheet a user
# meets, for the live round trip of the CSV.
SPREADSHEET_PACKAGES := libreoffice-calc-nogui
test: DEB_PACKAGES += $(SPREADSHEET_PACKAGES)
test: build asan fuzz-build core-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e
	bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SMOKE_TIME)

# The CSV's live round trip through LibreOffice Calc alone (make test runs it too).
test-spreadsheet: DEB_PACKAGES += $(SPREADSHEET_PACKAGES)
test-spreadsheet: build
	cd $(BUILD) && ctest --output-on-failure -L spreadsheet

# Figures of the real program (not part of the tests), printed as a table.
bench: build
	cmake --build $(BUILD) -j $(JOBS) --target ora_bench transfer_bench network_bench
	bash bench/run.sh $(BUILD)

# The Debian package, built for /usr in a tree of its own: $(DEB_BUILD)/ora_*.deb.
# Built as Debian builds a package: the flags of dpkg-buildflags, no build
# type of CMake's, no tests (so no GoogleTest); warnings are reported, not
# errors, as in any packager's build.
# CPack strips the debugging information. ORA_PACKAGE_MAINTAINER="Name <mail>"
# names the package's maintainer.
deb: DEB_PACKAGES += dpkg-dev file
deb: deps
	rm -f $(DEB_BUILD)/ora_*.deb
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
	  -DBUILD_TESTING=OFF \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  $(if $(ORA_PACKAGE_MAINTAINER),-DORA_PACKAGE_MAINTAINER="$(ORA_PACKAGE_MAINTAINER)")
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB
	@ls $(DEB_BUILD)/ora_*.deb

# Debian's checks of the package: fails on an error, lists the warnings.
lintian: DEB_PACKAGES += lintian
lintian: deb
	lintian --info $(DEB_BUILD)/ora_*.deb

# The unit tests (not the end-to-end scripts) under valgrind, suite by
# suite side by side; a suite's log is kept only when it fails.
valgrind: build
	@$(MAKE) --no-print-directory deps DEB_PACKAGES=valgrind
	ORA_SOURCE_DIR=$(CURDIR) bash tests/run_valgrind.sh $(BUILD) $(CURDIR)/tests/valgrind.supp $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(CORE_BUILD) $(DEB_BUILD) $(FUZZ_BUILD)
