#include "link/line_holder.h"

#include "link/serial_port.h"
#include "platform/com_ports.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The program's name from /proc/PID/comm; the name is the program's to
// choose, so only plain characters pass. False when there is none.
bool programName(int pid, char *out, std::size_t size)
{
    char path[64], name[32] = "";
    std::snprintf(path, sizeof path, "/proc/%d/comm", pid);
    if (std::FILE *c = std::fopen(path, "re")) {
        if (!std::fgets(name, sizeof name, c))
            name[0] = '\0';
        std::fclose(c);
    }
    std::size_t n = 0;
    for (const char *p = name; *p && *p != '\n' && n + 1 < size; ++p)
        out[n++] = *p >= ' ' && *p < 0x7F ? *p : '?';
    out[n] = '\0';
    return n > 0;
}

// The pseudo-terminal a master descriptor of the process belongs to, from
// its fdinfo; -1 when it tells none.
long masterIndex(int fdinfoFolder, const char *fd)
{
    const int f = openat(fdinfoFolder, fd, O_RDONLY | O_CLOEXEC);
    if (f < 0)
        return -1;
    char text[512];
    const ssize_t n = read(f, text, sizeof text - 1);
    close(f);
    if (n <= 0)
        return -1;
    text[n] = '\0';
    const char *p = std::strstr(text, "tty-index:");
    return p ? std::strtol(p + 10, nullptr, 10) : -1;
}

// What one process has open of the device: the device itself, and the
// master of the pseudo-terminal whose index is ptyIndex (-1: not one).
struct Held {
    bool device = false;
    bool master = false;
};

Held heldBy(int pid, dev_t device, long ptyIndex, bool &hidden)
{
    Held h;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/fd", pid);
    DIR *fds = opendir(path);
    if (!fds) {
        if (errno == EACCES || errno == EPERM)
            hidden = true;
        return h;
    }
    std::snprintf(path, sizeof path, "/proc/%d/fdinfo", pid);
    const int fdinfo = ptyIndex >= 0 ? open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    while (const dirent *d = readdir(fds)) {
        if (d->d_name[0] < '0' || d->d_name[0] > '9')
            continue;
        char target[256];
        const ssize_t n = readlinkat(dirfd(fds), d->d_name, target, sizeof target - 1);
        if (n <= 0)
            continue;
        target[n] = '\0';
        // Only device nodes are looked at: a file's status could hang on a
        // network or user file system.
        if (std::strncmp(target, "/dev/", 5) != 0)
            continue;
        struct stat st;
        if (fstatat(dirfd(fds), d->d_name, &st, 0) != 0 || !S_ISCHR(st.st_mode))
            continue;
        if (st.st_rdev == device)
            h.device = true;
        else if (fdinfo >= 0 && major(st.st_rdev) == 5 && minor(st.st_rdev) == 2 &&
                 masterIndex(fdinfo, d->d_name) == ptyIndex)
            h.master = true;
    }
    if (fdinfo >= 0)
        close(fdinfo);
    closedir(fds);
    return h;
}

} // namespace

// /proc/locks gives the process of each lock with the file's filesystem
// device and inode, which any user may read.
void findLockHolder(const char *device, LineError &e)
{
    struct stat st;
    if (stat(device, &st) != 0)
        return;
    std::FILE *f = std::fopen("/proc/locks", "re");
    if (!f)
        return;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        char kind[16];
        int pid;
        unsigned maj, min;
        unsigned long inode;
        // "1: FLOCK  ADVISORY  WRITE 2101 00:1e:7 0 EOF"; a waiter's line has "->" for its kind.
        if (std::sscanf(line, "%*d: %15s %*s %*s %d %x:%x:%lu", kind, &pid, &maj, &min, &inode) != 5)
            continue;
        if (std::strcmp(kind, "FLOCK") != 0 || pid <= 0 || maj != major(st.st_dev) ||
            min != minor(st.st_dev) || inode != st.st_ino)
            continue;
        if (programName(pid, e.holder, sizeof e.holder)) {
            e.holderPid = pid;
            break;
        }
    }
    std::fclose(f);
}

void findDeviceOwner(const char *device, LineError &e)
{
    struct stat st;
    if (stat(device, &st) != 0)
        return;
    char buf[4096];
    group gr, *g = nullptr;
    if (getgrgid_r(st.st_gid, &gr, buf, sizeof buf, &g) == 0 && g)
        std::snprintf(e.group, sizeof e.group, "%s", g->gr_name);
    else
        std::snprintf(e.group, sizeof e.group, "%u", unsigned(st.st_gid));
    passwd pw, *u = nullptr;
    if (getpwuid_r(st.st_uid, &pw, buf, sizeof buf, &u) == 0 && u)
        std::snprintf(e.owner, sizeof e.owner, "%s", u->pw_name);
    else
        std::snprintf(e.owner, sizeof e.owner, "%u", unsigned(st.st_uid));
    // Joining the group helps only where the group may read and write, and
    // never where the group is root's own.
    e.groupMayUse = st.st_gid != 0 && (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
}

LineOpener findOpener(dev_t device)
{
    LineOpener o;
    // A Unix98 pseudo-terminal's index is its slave's minor number (all of
    // them under the first major since minor numbers have 20 bits).
    const long ptyIndex = major(device) == 136 ? long(minor(device)) : -1;
    DIR *proc = opendir("/proc");
    if (!proc)
        return o;
    const int self = getpid();
    while (const dirent *d = readdir(proc)) {
        char *end;
        const long pid = std::strtol(d->d_name, &end, 10);
        if (*end || pid <= 0 || pid == self)
            continue;
        const Held h = heldBy(int(pid), device, ptyIndex, o.hidden);
        if (h.device && !h.master && programName(int(pid), o.name, sizeof o.name)) {
            o.pid = int(pid);
            break;
        }
    }
    closedir(proc);
    return o;
}

LineOpener findOpener(const char *device)
{
    struct stat st;
    if (stat(device, &st) != 0 || !S_ISCHR(st.st_mode))
        return {};
    return findOpener(st.st_rdev);
}

void findExclusiveHolder(const char *device, LineError &e)
{
    struct stat st;
    if (stat(device, &st) != 0)
        return;
    const LineOpener o = findOpener(st.st_rdev);
    if (o.pid > 0) {
        std::snprintf(e.holder, sizeof e.holder, "%s", o.name);
        e.holderPid = o.pid;
    }
    e.holderHidden = o.pid == 0 && o.hidden;
    e.pseudoTerminal = isPseudoTerminal(st.st_rdev);
}
