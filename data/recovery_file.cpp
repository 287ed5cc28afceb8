/*
 * Keeps a copy of what ora.dat is known to hold, to tell whether the programs in memory still need
 * saving, and writes them to a recovery file. writeRecoveryFile makes the folder, writes and syncs
 * a temporary there, renames it to the first free name for that second and only then prunes older
 * files. A failure before the rename removes the temporary once it exists, and pruning clears
 * those that an interrupted run left behind.
 */
#include "data/recovery_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "data/empty_slot.h"
#include "data/program_file.h"
#include "os/descriptor_io.h"

namespace {

// Plain numbers as in memory, not the file's BCD, so that it can be compared with the records byte
// by byte.
unsigned char savedPrograms[programCount][recordLength];

// Built by the same emptySlotRecord as the default table, so a table nobody has changed does not
// count as unsaved.
[[maybe_unused]] const bool emptyAtStart = [] {
    for (int i = 0; i < programCount; ++i)
        emptySlotRecord(savedPrograms[i], i + 1);
    return true;
}();

constexpr std::string_view namePrefix = "ora-";
constexpr std::string_view nameSuffix = ".dat";
// "2026-12-26T14-03-05": digits except at these places.
constexpr std::string_view stampShape = "dddd-dd-ddTdd-dd-dd";
constexpr std::string_view tempPrefix = ".ora-";
constexpr std::string_view tempSuffix = ".part";
constexpr int tempRandom = 6;   // mkstemps' XXXXXX
constexpr int maxPerSecond = 99;
constexpr std::time_t staleTempSeconds = 3600;

bool digits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Judges the name alone; the age is tested in pruneRecoveryFiles, since a young temporary may
// belong to a write still going on.
bool isStaleTemporaryName(std::string_view name)
{
    return name.size() == tempPrefix.size() + tempRandom + tempSuffix.size() && name.starts_with(tempPrefix) &&
           name.ends_with(tempSuffix);
}

// mkdir -p, the folders made for the owner alone.
int makeFolders(const std::string &folder)
{
    // Starts at 1 so that the leading slash is never a folder to make: "/a/b" gives "/a", then
    // "/a/b".
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    // mkdir reports EEXIST for a plain file of that name as well, so the end of the path still has
    // to prove to be a folder.
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// Renames from to to unless to exists: 0, EEXIST, or why not.
int renameNoReplace(const std::string &from, const std::string &to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // A file system without that kind of rename: a hard link fails as well
    // on a name that is taken.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno;
    ::unlink(from.c_str());
    // Until the unlink both names lead to the same complete file. Should the old name stay, it is
    // a stale temporary for a later pruning, and removing it leaves the new name intact.
    return 0;
}

// Makes the new directory entry itself durable; the fsync of the file covers its contents. Failure
// is not reported, as the file already stands under its name.
void syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void rememberSavedPrograms(const unsigned char records[programCount][recordLength])
{
    std::memcpy(savedPrograms, records, sizeof savedPrograms);
}

void rememberSavedSlot(int index, const unsigned char record[recordLength])
{
    if (index >= 0 && index < programCount)
        std::memcpy(savedPrograms[index], record, recordLength);
}

bool programsUnsaved(const unsigned char records[programCount][recordLength])
{
    // Derived bytes count too: a record that differs in its status byte alone makes the programs
    // unsaved.
    return std::memcmp(savedPrograms, records, sizeof savedPrograms) != 0;
}

std::string recoveryFolder(const char *xdgStateHome, const char *home)
{
    // A relative XDG path is no path: it is to be ignored.
    if (xdgStateHome && xdgStateHome[0] == '/')
        return std::string(xdgStateHome) + "/ora";
    if (home && home[0] == '/')
        return std::string(home) + (std::string_view(home).ends_with('/') ? "" : "/") + ".local/state/ora";
    return {};
}

std::string recoveryFileName(const std::tm &local, int nth)
{
    char name[64];
    std::snprintf(name, sizeof name, "ora-%04d-%02d-%02dT%02d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string out = name;
    // The first file of a second carries no number, the next is "_02"; two digits keep "_10"
    // behind "_09" when names are sorted.
    if (nth > 1) {
        std::snprintf(name, sizeof name, "_%02d", nth);
        out += name;
    }
    return out + std::string(nameSuffix);
}

bool isRecoveryFileName(std::string_view name)
{
    if (!name.starts_with(namePrefix) || !name.ends_with(nameSuffix))
        return false;
    // The length cannot go below zero: "ora-" and ".dat" have no way to overlap, so a name passing
    // both tests has at least 8 characters.
    std::string_view middle = name.substr(namePrefix.size(), name.size() - namePrefix.size() - nameSuffix.size());
    if (middle.size() == stampShape.size() + 3) {
        if (middle[stampShape.size()] != '_' || !digits(middle.substr(stampShape.size() + 1)))
            return false;
        middle = middle.substr(0, stampShape.size());
    }
    if (middle.size() != stampShape.size())
        return false;
    // Compares the shape only, place by place; whether the digits make a real date is not asked.
    for (std::size_t i = 0; i < middle.size(); ++i)
        if (stampShape[i] == 'd' ? !digits(middle.substr(i, 1)) : middle[i] != stampShape[i])
            return false;
    return true;
}

RecoveryResult writeRecoveryFile(const std::string &folder,
                                 const unsigned char records[programCount][recordLength], std::time_t now, int keep)
{
    RecoveryResult result;
    // Until a file name is chosen, errors are reported against the folder.
    result.path = folder;
    if (folder.empty()) {
        result.error = ENOENT;
        return result;
    }
    if ((result.error = makeFolders(folder)) != 0)
        return result;

    unsigned char image[programFileSize];
    programFileImage(image, records);
    // Written whole under a name no reader takes for a recovery file, then
    // given its own.
    std::string temp = folder + "/" + std::string(tempPrefix) + std::string(tempRandom, 'X') + std::string(tempSuffix);
    const int fd = ::mkstemps(temp.data(), int(tempSuffix.size()));   // 0600
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    const bool written = os::writeAll(fd, image, sizeof image) && ::fsync(fd) == 0;
    // Saved before close, which may set errno itself. A close that fails after a good write is an
    // error of its own, since data may be lost there.
    const int writeError = errno;
    if (::close(fd) != 0 && written) {
        result.error = errno;
        ::unlink(temp.c_str());
        return result;
    }
    if (!written) {
        result.error = writeError;
        ::unlink(temp.c_str());
        return result;
    }

    std::tm local{};
    localtime_r(&now, &local);
    // EEXIST leaves the temporary where it is, so the next number can be tried with it: after
    // "..._02.dat" comes "..._03.dat". With all 99 names taken the result is EEXIST with the
    // folder as path.
    for (int nth = 1; nth <= maxPerSecond; ++nth) {
        const std::string path = folder + "/" + recoveryFileName(local, nth);
        const int e = renameNoReplace(temp, path);
        if (e == EEXIST)
            continue;
        if (e != 0) {
            result.path = path;
            result.error = e;
            ::unlink(temp.c_str());
            return result;
        }
        syncFolder(folder);
        result.ok = true;
        result.path = path;
        // Comes after the rename, so a failed write costs no older file; the new file is one of
        // those counted in keep.
        pruneRecoveryFiles(folder, keep);
        return result;
    }
    ::unlink(temp.c_str());
    result.error = EEXIST;
    return result;
}

void pruneRecoveryFiles(const std::string &folder, int keep)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dfd = ::dirfd(dir);
    // The clock's own time rather than the writer's `now`, because it is compared with
    // modification times.
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> files;
    while (const dirent *e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        const bool ours = isRecoveryFileName(name);
        if (!ours && !isStaleTemporaryName(name))
            continue;
        struct stat st;
        // Looks at the entry itself, not at what a link points to, so a link bearing a recovery
        // name is neither counted nor removed.
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (ours)
            files.emplace_back(name);
        else if (now - st.st_mtime >= staleTempSeconds)
            ::unlinkat(dfd, e->d_name, 0);
    }
    // Name order is age order: the stamp runs from year to second, and '.' sorts before '_', which
    // puts a second's first file ahead of its "_02".
    std::sort(files.begin(), files.end());
    const std::size_t kept = std::size_t(std::max(keep, 0));
    // Adding kept to i avoids an unsigned subtraction that would wrap when there are fewer files
    // than that: 23 files with keep 20 lose the first three, 5 files lose none.
    for (std::size_t i = 0; i + kept < files.size(); ++i)
        ::unlinkat(dfd, files[i].c_str(), 0);
    ::closedir(dir);
}
