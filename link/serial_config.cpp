#include "link/serial_config.h"

#include "link/serial_port.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

TConfigData *ConfigData = nullptr;

namespace {

bool writeAll(int fd, const unsigned char *p, std::size_t n)
{
    while (n) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= std::size_t(w);
    }
    return true;
}

mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

TConfigData readConfigFile(const char *path)
{
    TConfigData c = defaultConfig;
    // Not blocking on a FIFO, and only a plain file counts.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return c;
    struct stat st;
    unsigned char b[3];
    ssize_t n = 0;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        do
            n = read(fd, b, sizeof b);
        while (n < 0 && errno == EINTR);
    }
    close(fd);
    if (n > 0 && b[0] <= 4)
        c.speedIndex = b[0];
    if (n > 1 && b[1] <= 3)
        c.portIndex = b[1];
    if (n > 2 && b[2] <= 5)
        c.formatIndex = b[2];
    return c;
}

bool writeConfigFile(const char *path, const TConfigData &c)
{
    const unsigned char bytes[3] = {static_cast<unsigned char>(c.speedIndex),
                                    static_cast<unsigned char>(c.portIndex),
                                    static_cast<unsigned char>(c.formatIndex)};
    // Through a symbolic link the file it points at is written.
    std::string target = path;
    struct stat st;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path, resolved))
            target = resolved;
    }
    const bool exists = stat(target.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0))
        return false;
    const mode_t mode = exists ? (st.st_mode & 07777) : newFileMode();

    const std::size_t slash = target.rfind('/');
    std::string tmp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) +
                      ".hom.cfg.XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd >= 0) {
        bool ok = writeAll(fd, bytes, sizeof bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
        ok = close(fd) == 0 && ok;
        if (ok && rename(tmp.c_str(), target.c_str()) == 0)
            return true;
        unlink(tmp.c_str());
        return false;
    }
    // The folder takes no new file, but the file itself may be writable:
    // overwritten in place, unless a file-size limit would stop that halfway.
    if (!exists)
        return false;
    rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < sizeof bytes)
        return false;
    fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = writeAll(fd, bytes, sizeof bytes) && ftruncate(fd, sizeof bytes) == 0 && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    return ok;
}

void loadSerialConfig()
{
    // Taken once, kept for the run.
    if (!ConfigData)
        ConfigData = new TConfigData(defaultConfig);
    *ConfigData = readConfigFile(configFileName);
    RS_sebes = short(ConfigData->speedIndex);
    RS_format = short(ConfigData->formatIndex);
    port(ConfigData->portIndex);
    setmodem();
    // Programmed now, but held only while an operation uses it.
    rsrelease();
}

void applySerialConfig(const TConfigData &c)
{
    format(c.formatIndex);
    port(c.portIndex);
    sebes(c.speedIndex);
    setmodem();
}
