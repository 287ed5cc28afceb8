#ifndef CLI_INTERRUPTION_H
#define CLI_INTERRUPTION_H

#include <functional>
#include <string>

// Ctrl-C (SIGINT), SIGTERM and SIGHUP while a command exchanges programs
// with the controller. The handler only notes the signal and wakes the wait in
// progress; the exchange's next wait for the line (or its next pause) then
// ends the command: the progress line is closed, one line says how far it
// got and what that leaves, and the exit status is 128 plus the signal
// (130, 143, 129). The line is let go as at any end of the process.
//
// One at a time, for the exchange's lifetime; a signal the command was
// started with ignored stays ignored.
class InterruptWatch {
public:
    // verdict: the line for standard error (UTF-8, without "ora: "), asked
    // for when the signal is acted on; it may close the progress line first.
    explicit InterruptWatch(std::function<std::string()> verdict);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;

    // A later stage of the command says its own.
    void setVerdict(std::function<std::string()> verdict);
};

// "az átküldés megszakítva a 12. programnál (50-ből): " and what it leaves;
// slot 0: while the connection was being made.
std::string interruptedAt(const char *what, int slot, const std::string &leaves);

class TransferProgress;

// The verdict of an exchange that writes into the controller, for
// InterruptWatch: the progress line closed, then how far it got, and that
// what it writes into is untouched (before the first slot) or now holds old
// and new programs mixed.
std::function<std::string()> writingVerdict(TransferProgress &progress, const char *what,
                                            const char *untouched, const char *mixed);

#endif
