#include "link/network_address.h"

#include <cstring>

namespace {

bool startsWith(const char *s, const char *prefix, const char **rest)
{
    const std::size_t n = std::strlen(prefix);
    if (std::strncmp(s, prefix, n) != 0)
        return false;
    *rest = s + n;
    return true;
}

} // namespace

NetworkAddress parseNetworkAddress(const char *target)
{
    NetworkAddress a{};
    const char *rest = nullptr;
    if (startsWith(target, "rfc2217://", &rest))
        a.scheme = NetworkScheme::rfc2217;
    else if (startsWith(target, "tcp://", &rest))
        a.scheme = NetworkScheme::tcp;
    else
        return a;

    const char *hostEnd, *colon;
    const char *host = rest;
    if (*rest == '[') {
        host = rest + 1;
        hostEnd = std::strchr(host, ']');
        if (!hostEnd || hostEnd[1] != ':')
            return a;
        colon = hostEnd + 1;
    } else {
        colon = std::strchr(rest, ':');
        if (!colon || std::strchr(colon + 1, ':'))
            return a;
        hostEnd = colon;
    }
    const std::size_t hostLength = std::size_t(hostEnd - host);
    if (hostLength == 0 || hostLength >= sizeof a.host)
        return a;
    for (const char *p = host; p < hostEnd; ++p)
        if (*p <= ' ' || *p == '/' || *p == '[' || *p == ']' || *p == 0x7F)
            return a;

    const char *port = colon + 1;
    const std::size_t portLength = std::strlen(port);
    if (portLength == 0 || portLength > 5)
        return a;
    long value = 0;
    for (const char *p = port; *p; ++p) {
        if (*p < '0' || *p > '9')
            return a;
        value = value * 10 + (*p - '0');
    }
    if (value < 1 || value > 65535)
        return a;

    std::memcpy(a.host, host, hostLength);
    a.host[hostLength] = '\0';
    std::memcpy(a.port, port, portLength + 1);
    a.valid = true;
    return a;
}

bool isNetworkTarget(const char *target)
{
    return parseNetworkAddress(target).scheme != NetworkScheme::none;
}
