// Things in place of a readable file, for the tests of what opens files: a
// folder, a device, a pipe, a file only an ordinary user is refused, and a
// file whose reads start failing once it is open.
#ifndef TESTS_FILE_FIXTURES_H
#define TESTS_FILE_FIXTURES_H

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

namespace filefix {

inline std::string makeFolder(const std::string &name)
{
    mkdir(name.c_str(), 0755);
    return name;
}

inline std::string makeDeviceLink(const std::string &name)
{
    if (symlink("/dev/null", name.c_str()) != 0)
        return "/dev/null";
    return name;
}

inline std::string makeFifo(const std::string &name)
{
    mkfifo(name.c_str(), 0644);
    return name;
}

// What runAsNobody returns when it cannot give up root's rights.
inline constexpr int cannotDropPrivileges = 77;

// Runs check() in a child process as an ordinary user: nobody when the test
// runs as root, else the test's own user. Returns 0 when it held, 1 when not,
// cannotDropPrivileges when the child could not become nobody.
inline int runAsNobody(const std::function<bool()> &check)
{
    pid_t pid = fork();
    if (pid == 0) {
        // Root's own groups go too: they would still open what group root may.
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0 || geteuid() == 0))
            _exit(cannotDropPrivileges);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

// From construction on, the descriptor this process has open on `name`
// reads nothing: it is replaced by one open on the same file for writing
// only, so seeks still work and every read fails (EBADF).
class FailReads {
public:
    explicit FailReads(const std::string &name)
    {
        char want[PATH_MAX];
        if (!realpath(name.c_str(), want))
            return;
        int target = -1;
        if (DIR *d = opendir("/proc/self/fd")) {
            while (dirent *e = readdir(d)) {
                char link[PATH_MAX];
                std::string path = std::string("/proc/self/fd/") + e->d_name;
                ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
                if (n > 0 && std::string(link, std::size_t(n)) == want) {
                    target = std::atoi(e->d_name);
                    break;
                }
            }
            closedir(d);
        }
        int w = open(want, O_WRONLY | O_CLOEXEC);
        if (target >= 0 && w >= 0 && dup2(w, target) == target)
            armed_ = true;
        if (w >= 0)
            close(w);
    }
    bool armed() const { return armed_; }

private:
    bool armed_ = false;
};

} // namespace filefix

#endif
