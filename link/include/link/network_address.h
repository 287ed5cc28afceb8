#ifndef LINK_NETWORK_ADDRESS_H
#define LINK_NETWORK_ADDRESS_H

// A COM port may name a serial line on the network instead of a device:
// rfc2217://HOST:PORT (a device server, its line set up by us) or
// tcp://HOST:PORT (the bytes as they are). An IPv6 host is written in
// brackets, rfc2217://[::1]:4001.

enum class NetworkScheme { none, rfc2217, tcp };

struct NetworkAddress {
    NetworkScheme scheme;   // none: the target is a device path
    bool valid;             // HOST:PORT as above, the port 1..65535
    char host[256];         // without the brackets
    char port[8];
};

NetworkAddress parseNetworkAddress(const char *target);

// True when the target names a network line, well formed or not.
bool isNetworkTarget(const char *target);

#endif
