#define Uses_fpstream
#include <tvision/tv.h>

#include "app/help_path.h"

#include <limits.h>
#include <unistd.h>

#include <string>

#ifndef ORA_DATA_DIR
#define ORA_DATA_DIR "/usr/local/share/ora"
#endif
// The data folder as seen from the folder the program is installed in, so
// that a tree installed under another prefix than it was built for
// (cmake --install --prefix, a DESTDIR) still finds its help.
#ifndef ORA_DATA_FROM_BIN
#define ORA_DATA_FROM_BIN "../share/ora"
#endif

namespace {

const char helpFileName[] = "ORAHELP.HLP";

fpstream *tryOpen(const std::string &path)
{
    fpstream *s = new fpstream(path.c_str(), std::ios::in | std::ios::binary);
    if (!*s) {
        delete s;
        return nullptr;
    }
    return s;
}

// The folder of the running program's file, empty when the system cannot say.
std::string programFolder()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    std::string path(buf, std::size_t(n));
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

fpstream *openHelpFile(const char *dataDir)
{
    if (fpstream *s = tryOpen(helpFileName))
        return s;
    if (dataDir && *dataDir)
        return tryOpen(std::string(dataDir) + "/" + helpFileName);
    return nullptr;
}

fpstream *openHelpFile()
{
    if (fpstream *s = tryOpen(helpFileName))
        return s;
    std::string bin = programFolder();
    if (!bin.empty())
        if (fpstream *s = tryOpen(bin + "/" ORA_DATA_FROM_BIN "/" + helpFileName))
            return s;
    return openHelpFile(ORA_DATA_DIR);
}
