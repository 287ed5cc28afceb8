// What a serial device is, read from sysfs: a tree laid out as the kernel
// lays out a USB adapter's and a UART's, in a temporary folder, in front of
// a real character device (/dev/null, whose number the tree describes).
#include "file_contents.h"
#include "platform/serial_device.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// root/sys/dev/char/MAJ:MIN for /dev/null leads to the tty folder at
// root/sys/devices/<tty>, whose files are given; the folders above it get
// their own files (the USB device's descriptors).
void sysfsTree(const fs::path &root, const std::string &tty, const std::map<std::string, std::string> &ttyFiles,
               const std::map<std::string, std::map<std::string, std::string>> &above = {})
{
    // A failed ASSERT returns from this helper only, so the calling test would still run on with
    // an unfinished tree.
    struct stat st;
    ASSERT_EQ(stat("/dev/null", &st), 0);
    const fs::path dir = root / "sys/devices" / tty;
    fs::create_directories(dir);
    fs::create_directories(root / "sys/class/tty");
    fs::create_symlink(root / "sys/class/tty", dir / "subsystem");
    // Each value gets a trailing newline, as sysfs attributes have; the tests expect the values
    // back without it.
    for (const auto &[name, value] : ttyFiles)
        writeFile(dir / name, value + "\n");
    // The folders named here must lie on the path to the tty folder, since those are the only ones
    // created under sys/devices so far.
    for (const auto &[folder, files] : above)
        for (const auto &[name, value] : files)
            writeFile(root / "sys/devices" / folder / name, value + "\n");
    fs::create_directories(root / "sys/dev/char");
    // The link is named by st_rdev, the number of the device itself, not by st_dev, the file
    // system its node lies on. On Linux /dev/null is 1:3, so the link is sys/dev/char/1:3.
    fs::create_symlink(dir, root / "sys/dev/char" /
                                (std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev))));
}

TEST(SerialDevice, AUsbAdapterIsNamedByItsDescriptorsDriverAndStableName)
{
    TempFolder root;
    // This is the adapter's port folder; the tty folder lies two levels below it, in tty/ttyUSB0.
    // The descriptors are in 1-2, four levels above the tty folder and beyond the interface
    // 1-2:1.0.
    const std::string port = "pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/ttyUSB0";
    sysfsTree(root.path, port + "/tty/ttyUSB0", {},
              {{"pci0000:00/0000:00:14.0/usb1/1-2",
                {{"idVendor", "0403"}, {"idProduct", "6001"}, {"manufacturer", "FTDI"},
                 {"product", "FT232R USB UART"}, {"serial", "A50285BI"}}}});
    fs::create_directories(root.path / "sys/bus/usb-serial/drivers/ftdi_sio");
    // The tty folder's device link leads back up to the port folder, where the driver link lies;
    // the last part of that link's target is the driver's name. Both links need the folders
    // sysfsTree has made.
    fs::create_symlink(root.path / "sys/devices" / port, root.path / "sys/devices" / port / "tty/ttyUSB0/device");
    fs::create_symlink(root.path / "sys/bus/usb-serial/drivers/ftdi_sio", root.path / "sys/devices" / port / "driver");
    fs::create_directories(root.path / "dev/serial/by-id");
    const std::string byId = root / "dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    fs::create_symlink("/dev/null", byId);

    const SerialDevice d = describeSerialDevice("/dev/null", root.path.string());
    EXPECT_EQ(d.kind, SerialKind::usbAdapter);
    // The name comes from the tree: the path asked about ends in null.
    EXPECT_EQ(d.name, "ttyUSB0");
    EXPECT_EQ(d.driver, "ftdi_sio");
    EXPECT_EQ(d.vendorId, "0403");
    EXPECT_EQ(d.productId, "6001");
    EXPECT_EQ(d.maker, "FTDI");
    EXPECT_EQ(d.product, "FT232R USB UART");
    EXPECT_EQ(d.serial, "A50285BI");
    // The stable name is expected as its full path, with the test's root in front.
    EXPECT_EQ(d.byId, std::vector<std::string>{byId});
}

TEST(SerialDevice, AUartIsTheMachinesPortUnlessTheKernelFoundNone)
{
    // Both cases have the same tree and I/O port, so the type file alone decides the kind.
    struct Case {
        const char *type;
        SerialKind kind;
    } cases[] = {{"4", SerialKind::uart}, {"0", SerialKind::notSerial}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // A new folder for each case, because create_symlink throws when the link is already
        // there.
        TempFolder root;
        sysfsTree(root.path, "pnp0/00:00/tty/ttyS0", {{"type", c.type}, {"port", "0x3F8"}});
        const SerialDevice d = describeSerialDevice("/dev/null", root.path.string());
        EXPECT_EQ(d.kind, c.kind);
        if (c.kind == SerialKind::uart) {
            EXPECT_EQ(d.name, "ttyS0");
            EXPECT_EQ(d.ioPort, "0x3F8");
            // No folder above this port holds descriptor files, so there is no maker to find.
            EXPECT_TRUE(d.maker.empty());
        }
    }
    TempFolder root;
    // A path that does not exist is told apart from a device that is there but is no serial port.
    EXPECT_EQ(describeSerialDevice(root / "none", root.path.string()).kind, SerialKind::missing);
}

} // namespace
