/*
 * Moves the serial settings between hom.cfg, ConfigData and the driver's globals. Start-up reads
 * the file into ConfigData and programs the port from it; applySerialConfig hands over the
 * settings it is given and touches neither ConfigData nor the file. In both, setmodem comes last
 * because it reads the recorded indexes.
 */
#include "link/serial_config.h"

#include "link/serial_port.h"

#include "os/descriptor_io.h"
#include "os/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>

// Null until loadSerialConfig runs; a later call overwrites the same object, so the pointer stays
// valid.
TConfigData *ConfigData = nullptr;

TConfigData readConfigFile(const char *path)
{
    TConfigData c = defaultConfig;
    // Not blocking on a FIFO, and only a plain file counts.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return c;
    struct stat st;
    unsigned char b[3];
    std::size_t n = 0;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        n = os::readAll(fd, b, sizeof b).size;
    close(fd);
    // Each byte is judged alone: a file holding just 4 and 9 gives speed 4, while port and format
    // keep their defaults 1 and 3.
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
    return os::replaceFile(path, bytes, sizeof bytes).ok();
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
    rsRelease();
}

void applySerialConfig(const TConfigData &c)
{
    format(c.formatIndex);
    port(c.portIndex);
    sebes(c.speedIndex);
    setmodem();
}
