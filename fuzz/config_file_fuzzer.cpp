// The hom.cfg reader on files of any bytes and length: the three settings
// always within their tables, taken from the file where it has them in
// range, else the defaults; and what it read is written and read back the same.
#include "fuzz_check.h"
#include "link/serial_config.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string memoryFile(const void *data, std::size_t size)
{
    static int fd = -1;
    if (fd < 0)
        fd = memfd_create("hom.cfg", MFD_CLOEXEC);
    FUZZ_CHECK(fd >= 0);
    FUZZ_CHECK(ftruncate(fd, 0) == 0);
    FUZZ_CHECK(pwrite(fd, data, size, 0) == ssize_t(size));
    return "/proc/self/fd/" + std::to_string(fd);
}

std::string dir;

void removeScratch()
{
    unlink((dir + "/hom.cfg").c_str());
    rmdir(dir.c_str());
}

// A folder of its own for the written file, made once, gone at exit.
const std::string &scratch()
{
    if (dir.empty()) {
        char tmpl[] = "/tmp/config_fuzz.XXXXXX";
        FUZZ_CHECK(mkdtemp(tmpl) != nullptr);
        dir = tmpl;
        std::atexit(removeScratch);
    }
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const TConfigData c = readConfigFile(memoryFile(data, size).c_str());
    FUZZ_CHECK(c.speedIndex <= 4 && c.portIndex <= 3 && c.formatIndex <= 5);
    const unsigned short fromFile[3] = {c.speedIndex, c.portIndex, c.formatIndex};
    const unsigned short defaults[3] = {defaultConfig.speedIndex, defaultConfig.portIndex,
                                        defaultConfig.formatIndex};
    const unsigned short limit[3] = {4, 3, 5};
    for (std::size_t i = 0; i < 3; ++i)
        FUZZ_CHECK(fromFile[i] == (i < size && data[i] <= limit[i] ? data[i] : defaults[i]));

    const std::string path = scratch() + "/hom.cfg";
    FUZZ_CHECK(writeConfigFile(path.c_str(), c));
    const TConfigData again = readConfigFile(path.c_str());
    FUZZ_CHECK(again.speedIndex == c.speedIndex && again.portIndex == c.portIndex &&
               again.formatIndex == c.formatIndex);
    return 0;
}
