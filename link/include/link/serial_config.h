#ifndef LINK_SERIAL_CONFIG_H
#define LINK_SERIAL_CONFIG_H

// The serial settings: the record the settings dialog exchanges, the file
// hom.cfg that keeps it between runs, and handing it to the driver.

// Three 16-bit values in this order: the data record of the settings
// dialog's three clusters.
struct TConfigData {
    unsigned short speedIndex;    // 0..4: 600, 1200, 2400, 4800, 9600 bit/s
    unsigned short portIndex;     // 0..3: COM1..COM4
    unsigned short formatIndex;   // 0..5: see formats in serial_port.h
};

// 4800 bit/s, COM2, 8 bits / 2 stop / even.
inline constexpr TConfigData defaultConfig{3, 1, 3};
inline constexpr const char *configFileName = "hom.cfg";

// The settings of the run, made by loadSerialConfig.
extern TConfigData *ConfigData;

// Reads the three bytes of a configuration file. A value that is missing
// (short or unreadable file) or out of its range takes its default.
TConfigData readConfigFile(const char *path);
// Writes the low bytes of the three values, as os::replaceFile replaces a
// file: whole or not at all, through a symbolic link; a file without any
// write permission is write-protected. False when it could not be written.
bool writeConfigFile(const char *path, const TConfigData &c);

// Start-up: ConfigData from hom.cfg, or the defaults, and the port
// programmed and let go again. Silent whatever happens.
void loadSerialConfig();
// After the settings dialog: the format, the port and the speed handed to
// the driver in this order, and the port programmed.
void applySerialConfig(const TConfigData &c);

#endif
