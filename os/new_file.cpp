/*
 * Creates files without replacing others and clears old ones away, handing failures of the writing
 * side back as errno values. writeNewFile makes the folder, fills and syncs a temporary, then
 * tries one name after another with renameNoReplace. The rename itself claims the name, so two
 * writers at once cannot both get it. pruneFolder is called separately and knows a writer's
 * leftovers by isTemporaryName, which must match the pattern built in writeNewFile.
 */
#include "os/new_file.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "os/descriptor_io.h"

namespace os {

namespace {

constexpr std::string_view temporarySuffix = ".part";
constexpr int temporaryRandom = 6;   // mkstemps' XXXXXX
constexpr std::time_t staleTemporarySeconds = 3600;

// For the stem "log" the length is 1 + 3 + 6 + 5 = 15, as in ".logAbC123.part". Testing it first
// keeps name[0] and substr off an empty name.
bool isTemporaryName(std::string_view name, std::string_view stem)
{
    return name.size() == 1 + stem.size() + temporaryRandom + temporarySuffix.size() && name[0] == '.' &&
           name.substr(1).starts_with(stem) && name.ends_with(temporarySuffix);
}

} // namespace

int makeFolders(const std::string &folder)
{
    // Starting at 1 skips a leading slash: "/a/b" makes "/a", then "/a/b", the end counting as a
    // slash.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at < folder.size() && folder[at] != '/')
            continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
    }
    // EEXIST above may also mean a plain file, so what the path now names decides, links followed.
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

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
    // The new name already holds, so a failed unlink only leaves the old name behind as well.
    return 0;
}

void syncFolder(const std::string &folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

NewFileResult writeNewFile(const std::string &folder, std::string_view stem, const void *data, std::size_t size,
                           const std::function<std::string(int)> &nameFor, int maxNames)
{
    NewFileResult result;
    result.path = folder;
    if (folder.empty()) {
        result.error = ENOENT;
        return result;
    }
    if ((result.error = makeFolders(folder)) != 0)
        return result;

    // Written whole under a name no reader takes for one of the series, then
    // given its own.
    std::string temp =
        folder + "/." + std::string(stem) + std::string(temporaryRandom, 'X') + std::string(temporarySuffix);
    const int fd = ::mkstemps(temp.data(), int(temporarySuffix.size()));   // 0600
    if (fd < 0) {
        result.error = errno;
        return result;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    const bool written = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Kept before close can change errno; it counts only when the write or the sync failed.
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

    // With the first two names taken, both give EEXIST and the third is used; another error ends
    // the search.
    for (int nth = 1; nth <= maxNames; ++nth) {
        const std::string path = folder + "/" + nameFor(nth);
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
        return result;
    }
    ::unlink(temp.c_str());
    // No name was free; path still holds the folder.
    result.error = EEXIST;
    return result;
}

void pruneFolder(const std::string &folder, std::string_view stem,
                 const std::function<bool(std::string_view)> &ours, int keep)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dfd = ::dirfd(dir);
    const std::time_t now = std::time(nullptr);
    std::vector<std::string> files;
    while (const dirent *e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        const bool mine = ours(name);
        if (!mine && !isTemporaryName(name, stem))
            continue;
        struct stat st;
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (mine)
            files.emplace_back(name);
        else if (now - st.st_mtime >= staleTemporarySeconds)
            ::unlinkat(dfd, e->d_name, 0);
    }
    // Name order stands for age here, so the names must sort oldest first.
    std::sort(files.begin(), files.end());
    const std::size_t kept = std::size_t(std::max(keep, 0));
    // Adding kept instead of subtracting it avoids unsigned wrap-around: 5 files with 2 kept
    // remove indexes 0 to 2, 1 file with 2 kept removes none.
    for (std::size_t i = 0; i + kept < files.size(); ++i)
        ::unlinkat(dfd, files[i].c_str(), 0);
    ::closedir(dir);
}

} // namespace os
