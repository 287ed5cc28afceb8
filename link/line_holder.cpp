#include "link/line_holder.h"

#include "link/serial_port.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <cstring>

// /proc/locks gives the process of each lock with the file's filesystem
// device and inode, which any user may read; /proc/PID/comm the program's name.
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
        char path[64], name[32] = "";
        std::snprintf(path, sizeof path, "/proc/%d/comm", pid);
        if (std::FILE *c = std::fopen(path, "re")) {
            if (!std::fgets(name, sizeof name, c))
                name[0] = '\0';
            std::fclose(c);
        }
        // The name is the program's to choose: only plain characters pass.
        std::size_t n = 0;
        for (const char *p = name; *p && *p != '\n' && n + 1 < sizeof e.holder; ++p)
            e.holder[n++] = *p >= ' ' && *p < 0x7F ? *p : '?';
        e.holder[n] = '\0';
        if (n) {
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
