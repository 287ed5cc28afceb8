#ifndef LINK_NETWORK_CONNECT_H
#define LINK_NETWORK_CONNECT_H

// A TCP connection made within a time limit, the keyboard watched all the
// while: a key stops it and stays waiting. A numeric address is tried at
// once; a name is resolved, and a connection that does not come about at
// once is waited for, by a helper thread that the wait may leave behind
// (it ends by itself at the limit), since name resolution cannot be waited
// for in poll() and the keyboard's wait watches input only.

#include <cstdint>

enum class ConnectEnd { connected, stopped, unresolved, failed, timedOut };

struct ConnectResult {
    ConnectEnd end;
    int fd;      // connected: the socket, non-blocking and close-on-exec
    int error;   // failed: errno of the last address tried
};

ConnectResult connectWithin(const char *host, const char *port, std::int64_t deadlineNs);

#endif
