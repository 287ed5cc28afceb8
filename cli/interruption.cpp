#include "interruption.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "os/clock.h"
#include "platform/console.h"
#include "text_out.h"
#include "transfer_progress.h"
#include "week_words.h"

namespace {

volatile sig_atomic_t caught = 0;
int wakeRead = -1, wakeWrite = -1;

extern "C" void noteSignal(int sig)
{
    const int saved = errno;
    caught = sig;
    if (wakeWrite >= 0) {
        const char b = 1;
        (void)!::write(wakeWrite, &b, 1);   // a full pipe has woken the wait already
    }
    errno = saved;
}

// The command line has no keyboard: its console only watches for the
// signal, in every wait and pause of the exchange.
class SignalConsole : public dos::Console {
public:
    std::function<std::string()> verdict;

    bool keyWaiting() override
    {
        actOnSignal();
        return false;
    }
    dos::Key readKey() override { return {0x1B, 0x01}; }
    dos::Waited waitKeyOr(int fd, int timeoutMs) override
    {
        actOnSignal();
        pollfd p[2] = {{fd, POLLIN, 0}, {wakeRead, POLLIN, 0}};
        // A negative fd is no device: poll watches the signal alone.
        const int n = os::pollMs(p, 2, timeoutMs > 0 ? timeoutMs : 0);
        actOnSignal();   // woken by it, or interrupted
        return n > 0 && fd >= 0 && p[0].revents ? dos::Waited::device : dos::Waited::timeout;
    }
    void showDrawn() override { actOnSignal(); }

private:
    void actOnSignal()
    {
        const int sig = caught;
        if (sig == 0)
            return;
        const std::string line = verdict ? verdict() : std::string();
        printError("%s", line.c_str());
        std::fflush(stdout);
        std::exit(128 + sig);
    }
};

SignalConsole console;
// A hang-up too: the terminal closed under a running exchange says where it
// stopped, as far as standard error still takes it.
const int watched[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int watchedCount = int(std::size(watched));
struct sigaction previous[watchedCount];
bool installed[watchedCount] = {};

} // namespace

InterruptWatch::InterruptWatch(std::function<std::string()> verdict)
{
    caught = 0;
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        wakeRead = fds[0];
        wakeWrite = fds[1];
    }
    console.verdict = std::move(verdict);
    dos::setConsole(&console);
    for (int i = 0; i < watchedCount; ++i) {
        struct sigaction now {};
        now.sa_handler = noteSignal;
        sigemptyset(&now.sa_mask);
        now.sa_flags = SA_RESTART;
        installed[i] = false;
        if (::sigaction(watched[i], nullptr, &previous[i]) != 0 || previous[i].sa_handler == SIG_IGN)
            continue;
        installed[i] = ::sigaction(watched[i], &now, nullptr) == 0;
    }
}

InterruptWatch::~InterruptWatch()
{
    for (int i = 0; i < watchedCount; ++i)
        if (installed[i])
            ::sigaction(watched[i], &previous[i], nullptr);
    dos::setConsole(nullptr);
    console.verdict = nullptr;
    // A signal after the exchange's last wait: the exchange is complete,
    // and what follows it (the save of a fetch) is quick and whole.
    caught = 0;
    for (int *fd : {&wakeRead, &wakeWrite})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

void InterruptWatch::setVerdict(std::function<std::string()> verdict)
{
    console.verdict = std::move(verdict);
}

std::string interruptedAt(const char *what, int slot, const std::string &leaves)
{
    if (slot <= 0)
        return std::string(what) + " megszakítva a kapcsolat felvétele közben: " + leaves;
    return std::string(what) + " megszakítva " + numberWithArticle(slot) + " programnál (50-ből): " + leaves;
}

std::function<std::string()> writingVerdict(TransferProgress &progress, const char *what,
                                            const char *untouched, const char *mixed)
{
    return [&progress, what, untouched, mixed] {
        progress.end();
        return interruptedAt(what, progress.last(), progress.last() == 0 ? untouched : mixed);
    };
}
