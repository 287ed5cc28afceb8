// A symbolic link to the pseudo-terminal under a fixed name, for scripts
// that cannot read the path the simulator prints. Removed again at exit.
#pragma once

#include <string>

namespace sim {

class PtyLink {
public:
    PtyLink() = default;
    PtyLink(const PtyLink &) = delete;
    PtyLink &operator=(const PtyLink &) = delete;
    ~PtyLink();

    // Replaces an old symbolic link at `link`, never anything else.
    bool create(const std::string &link, const std::string &target, std::string &error);

private:
    std::string link_, target_;
};

}   // namespace sim
