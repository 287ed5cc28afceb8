// The ports file reader and the rewriting of one port on texts of any bytes:
// every target it maps is one a port may name, every refusal names a line of
// the text, and setting a port gives that port the new target while the
// others map what they mapped before.
#include "fuzz_check.h"
#include "platform/ports_file.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const PortsFile f = parsePortsFile(text, "ports");
    const int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
    for (std::size_t i = 0; i < f.target.size(); ++i) {
        FUZZ_CHECK(f.target[i].empty() == (f.line[i] == 0));
        if (!f.target[i].empty())
            FUZZ_CHECK(targetRefusal(f.target[i]).empty());
    }
    for (const PortsFileError &e : f.errors)
        FUZZ_CHECK(e.line >= 1 && e.line <= lines && !e.reason.empty());

    const int port = size ? data[0] % 4 : 1;
    const PortsFile g = parsePortsFile(withPortSet(text, port, "/dev/ttyUSB0"), "ports");
    for (std::size_t i = 0; i < f.target.size(); ++i)
        FUZZ_CHECK(g.target[i] == (int(i) == port ? "/dev/ttyUSB0" : f.target[i]));
    return 0;
}
