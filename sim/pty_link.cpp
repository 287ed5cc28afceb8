/*
 * Makes a symbolic link to the pseudo-terminal and removes it on destruction if it still points
 * there.
 */
#include "pty_link.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

PtyLink::~PtyLink()
{
    if (link_.empty())
        return;
    // Only our own link: another run may have taken the name since.
    char buffer[PATH_MAX];
    // readlink adds no terminating zero, so the returned length bounds the string.
    const ssize_t n = readlink(link_.c_str(), buffer, sizeof buffer);
    if (n >= 0 && std::string(buffer, std::size_t(n)) == target_)
        unlink(link_.c_str());
}

bool PtyLink::create(const std::string &link, const std::string &target, std::string &error)
{
    struct stat st{};
    // lstat sees the link itself, so one whose target is gone is found and replaced too.
    if (lstat(link.c_str(), &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            error = link + " exists and is not a symbolic link";
            return false;
        }
        unlink(link.c_str());
    }
    if (symlink(target.c_str(), link.c_str()) != 0) {
        error = "cannot create the link " + link + ": " + std::strerror(errno);
        return false;
    }
    // Kept only on success; after a failure the destructor has nothing to remove.
    link_ = link;
    target_ = target;
    return true;
}

}   // namespace sim
