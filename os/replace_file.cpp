#include "os/replace_file.h"

#include "os/descriptor_io.h"
#include "os/new_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

namespace {

constexpr const char *temporaryInfix = ".save-";
constexpr std::size_t temporaryRandom = 6;   // the XXXXXX of mkstemp
constexpr int maxLinks = 40;                 // as the kernel follows them

ReplaceResult fail(ReplaceStatus status, int error)
{
    return {status, error};
}

// Follows a chain of symbolic links from path to the file they name, which
// need not exist yet.
bool followLinks(const std::string &path, std::string &target, int &error)
{
    target = path;
    for (int step = 0; step < maxLinks; ++step) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;   // what cannot be looked at is left to the steps that follow
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n <= 0 || std::size_t(n) == link.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        link.resize(std::size_t(n));
        const std::size_t slash = target.rfind('/');
        if (link[0] != '/' && slash != std::string::npos)
            link = target.substr(0, slash + 1) + link;
        target = link;
    }
    error = ELOOP;
    return false;
}

// The folder part of a path with its slash ("" for the current folder), and the name.
void splitPath(const std::string &path, std::string &folder, std::string &name)
{
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Whether the process may write a file of n bytes (RLIMIT_FSIZE).
bool fitsFileSizeLimit(std::size_t n)
{
    rlimit l;
    return ::getrlimit(RLIMIT_FSIZE, &l) != 0 || l.rlim_cur == RLIM_INFINITY || l.rlim_cur >= n;
}

// The errors of making a file that say this folder takes no new one, while
// a file already in it may still be written.
bool folderTakesNoNewFile(int error)
{
    switch (error) {
    case EACCES:         // no write permission on the folder
    case EPERM:          // an immutable or append-only folder
    case EROFS:          // a read-only mount: the file itself then refuses too
    case ENOSPC:         // no inode left; the old file's blocks can be written over
    case EDQUOT:
    case ENAMETOOLONG:   // the temporary's longer name
        return true;
    default:
        return false;
    }
}

// Nothing that could not be opened as a file is replaced by one: a folder, a
// device, a FIFO, a file made read-only (for root too). 0, or the errno.
int existingFileRefusal(const std::string &target, const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    if ((st.st_mode & 0222) == 0)
        return EACCES;
    if (::access(target.c_str(), W_OK) != 0)
        return errno;
    return 0;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporaries of earlier saves of `name` that no process holds
// locked: left by a save killed before its rename.
void removeLeftovers(const std::string &folder, const std::string &name)
{
    DIR *d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d)
        return;   // an unreadable folder keeps them; the save goes on
    const std::string stem = "." + name + temporaryInfix;
    const int dirFd = ::dirfd(d);
    while (const dirent *e = ::readdir(d)) {
        const std::string_view entry(e->d_name);
        if (entry.size() != stem.size() + temporaryRandom || !entry.starts_with(stem))
            continue;
        const int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // The lock first, then the name checked again: it may have been
        // renamed into place by the save that held it a moment ago.
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named))
            ::unlinkat(dirFd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(d);
}

// Makes and locks a new temporary; -1 with error set when none can be made.
int createTemporary(const std::string &target, std::string &temporary, int &error)
{
    const std::string pattern = temporaryTemplate(target);
    for (int attempt = 0; attempt < 8; ++attempt) {
        temporary = pattern;
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0) {
            error = errno;
            return -1;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // A file system without locks: nobody can lock it to remove it either.
            if (errno != EWOULDBLOCK)
                return fd;
            // Another save's cleanup took it between its making and the
            // lock, and removes it: a new name.
            ::close(fd);
            continue;
        }
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && ::lstat(temporary.c_str(), &named) == 0 && sameFile(held, named))
            return fd;
        ::close(fd);   // removed by a cleanup before the lock
    }
    error = EAGAIN;
    return -1;
}

// The new file gets the old one's owner and group where the process may
// give them: root may give both, anyone else a group they belong to.
void keepOwner(int fd, const struct stat &old)
{
    struct stat now;
    if (::fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid))
        return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && now.st_gid != old.st_gid) {
        const int rc = ::fchown(fd, uid_t(-1), old.st_gid);
        (void)rc;
    }
}

// The folder takes no new file: the old one is overwritten from its start
// and cut to length, every step checked. Overwriting needs no new blocks, so
// a full disk can still take it; a file-size limit would stop it halfway, so
// that is asked first.
ReplaceResult writeInPlace(const std::string &target, const void *data, std::size_t size)
{
    // Not blocking, and checked again: a FIFO put in its place since cannot hold the save.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return fail(ReplaceStatus::notOpened, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return fail(ReplaceStatus::notOpened, EINVAL);
    }
    if (!fitsFileSizeLimit(size)) {
        ::close(fd);
        return fail(ReplaceStatus::notWritten, EFBIG);
    }
    bool ok = writeAll(fd, data, size) && ::ftruncate(fd, off_t(size)) == 0 && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok ? ReplaceResult{} : fail(ReplaceStatus::notWritten, error);
}

} // namespace

std::string temporaryTemplate(const std::string &target)
{
    std::string folder, name;
    splitPath(target, folder, name);
    return folder + "." + name + temporaryInfix + std::string(temporaryRandom, 'X');
}

int replaceRefusal(const std::string &path)
{
    std::string target;
    int error = 0;
    if (!followLinks(path, target, error))
        return error;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0)
        return existingFileRefusal(target, st);
    if (errno != ENOENT || target.empty() || target.back() == '/')
        return errno;
    std::string folder, name;
    splitPath(target, folder, name);
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

ReplaceResult replaceFile(const std::string &path, const void *data, std::size_t size)
{
    std::string target;
    int error = 0;
    if (!followLinks(path, target, error))
        return fail(ReplaceStatus::notOpened, error);
    std::string folder, name;
    splitPath(target, folder, name);
    if (name.empty())
        return fail(ReplaceStatus::notOpened, EISDIR);

    struct stat old;
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return fail(ReplaceStatus::notOpened, errno);
    if (exists) {
        if (const int refused = existingFileRefusal(target, old))
            return fail(ReplaceStatus::notOpened, refused);
    }

    removeLeftovers(folder, name);
    std::string temporary;
    const int fd = createTemporary(target, temporary, error);
    if (fd < 0) {
        if (folderTakesNoNewFile(error))
            return writeInPlace(target, data, size);
        return fail(ReplaceStatus::notOpened, error);
    }
    const auto discard = [&](int why) {
        ::unlink(temporary.c_str());
        ::close(fd);
        return fail(ReplaceStatus::notWritten, why);
    };
    if (!fitsFileSizeLimit(size))
        return discard(EFBIG);

    if (exists)
        keepOwner(fd, old);
    if (!writeAll(fd, data, size))
        return discard(errno);
    // The mode after the owner and the data, since both clear set-id bits.
    // A file system without modes (a FAT stick) still takes the data.
    const int rc = ::fchmod(fd, exists ? old.st_mode & 07777 : newFileMode());
    (void)rc;
    // The lock is held until the rename is done, so no cleanup takes the
    // finished temporary.
    if (::fsync(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0)
        return discard(errno);
    ::close(fd);   // synced before: a close cannot lose what is written
    syncFolder(folder);
    return {};
}

} // namespace os
