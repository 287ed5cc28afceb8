// A folder that takes no new file while the files in it stay writable. Root
// passes any permission, so for root the folder is made immutable (which not
// every file system takes); for anyone else its write permission is taken.
#ifndef TESTS_CLOSED_FOLDER_H
#define TESTS_CLOSED_FOLDER_H

#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

struct ClosedFolder {
    std::string path;
    bool closed = false;

    explicit ClosedFolder(const std::string &p) : path(p)
    {
        if (geteuid() != 0) {
            closed = chmod(p.c_str(), 0555) == 0;
            return;
        }
        setImmutable(true);
    }
    ~ClosedFolder()
    {
        if (!closed)
            return;
        if (geteuid() != 0)
            chmod(path.c_str(), 0755);
        else
            setImmutable(false);
    }

private:
    void setImmutable(bool on)
    {
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            closed = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 && on;
        }
        if (fd >= 0)
            close(fd);
    }
};

#endif
