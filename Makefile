# Two entry points: `make run` and `make test`. Both install what is missing first.
SHELL := /bin/bash
BUILD     ?= build
ASAN_BUILD ?= build-asan
CLANG_BUILD ?= build-clang
JOBS      ?= $(shell nproc)
DEB_PACKAGES := cmake g++ clang make pkg-config libncurses-dev libgtest-dev tmux

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps build asan clang run test bench valgrind clean

all: build

deps:
	@missing=""; for p in $(DEB_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DORA_SANITIZE=ON

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

asan: deps $(ASAN_BUILD)/Makefile
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# The tree also builds warning-free with clang.
$(CLANG_BUILD)/Makefile: CMakeLists.txt
	CXX=clang++ cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

clang: deps $(CLANG_BUILD)/Makefile
	cmake --build $(CLANG_BUILD) -j $(JOBS)

run: build
	tools/run_with_sim.sh $(BUILD)

test: build asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e

# Transfer times against the simulator at line speed, next to the line's limit.
bench: build
	cd $(BUILD) && ORA_BUILD_DIR=$$PWD ./transfer_bench

# The unit tests (not the end-to-end scripts) under valgrind, side by side;
# a test's log is kept only when it fails.
VALGRIND := valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite

valgrind: build
	@$(MAKE) --no-print-directory deps DEB_PACKAGES=valgrind
	@cd $(BUILD) && failed=$$(ls *_test | xargs -P $(JOBS) -I{} sh -c \
	  'ORA_SOURCE_DIR=$(CURDIR) ORA_BUILD_DIR=$$PWD $(VALGRIND) ./{} > {}.valgrind.log 2>&1 && rm -f {}.valgrind.log || echo {}'); \
	if [ -n "$$failed" ]; then echo "failed under valgrind:" $$failed "(logs: $(BUILD)/TEST.valgrind.log)"; exit 1; fi; \
	echo "valgrind: every unit test ran clean"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD)
