#include "link/network_address.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/com_ports.h"

// The COM table's own reading of a target: one grammar for the ports file,
// ORA_COMn and the driver.
NetworkAddress parseNetworkAddress(const char *target)
{
    NetworkAddress a{};
    switch (targetKind(target)) {
    case TargetKind::device:
        return a;
    case TargetKind::rfc2217:
        a.scheme = NetworkScheme::rfc2217;
        break;
    case TargetKind::tcp:
        a.scheme = NetworkScheme::tcp;
        break;
    }
    std::string host;
    int port = 0;
    if (!networkAddress(target, host, port) || host.size() >= sizeof a.host)
        return a;
    std::memcpy(a.host, host.c_str(), host.size() + 1);
    std::snprintf(a.port, sizeof a.port, "%d", port);
    a.valid = true;
    return a;
}

bool isNetworkTarget(const char *target)
{
    return targetKind(target) != TargetKind::device;
}
