// Opens N pseudo-terminals (default 1), prints the path of each one's
// program end on a line of its own, and holds them open until it is
// terminated, or for at most five minutes: serial lines for the program
// when no device is there.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    const int n = argc > 1 ? std::atoi(argv[1]) : 1;
    if (n < 1 || n > 16) {
        std::fprintf(stderr, "usage: pty_hold [1..16]\n");
        return 2;
    }
    std::vector<int> masters;
    for (int i = 0; i < n; ++i) {
        int m = posix_openpt(O_RDWR | O_NOCTTY);
        if (m < 0 || grantpt(m) != 0 || unlockpt(m) != 0) {
            std::perror("pty_hold");
            return 1;
        }
        masters.push_back(m);
        std::printf("%s\n", ptsname(m));
    }
    std::fflush(stdout);
    alarm(300);
    for (;;)
        pause();
}
