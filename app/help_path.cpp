#define Uses_fpstream
#include <tvision/tv.h>

#include "app/help_path.h"

#include <limits.h>
#include <unistd.h>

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

std::string folderOverride;

fpstream *tryOpen(const std::string &path)
{
    fpstream *s = new fpstream(path.c_str(), std::ios::in | std::ios::binary);
    if (!*s) {
        delete s;
        return nullptr;
    }
    return s;
}

} // namespace

std::vector<std::string> helpFilePlaces(const std::string &bin)
{
    std::vector<std::string> places{helpFileName};
    if (!bin.empty()) {
        places.push_back(bin + "/" + helpFileName);
        places.push_back(bin + "/" ORA_DATA_FROM_BIN "/" + helpFileName);
    }
    places.push_back(std::string(ORA_DATA_DIR "/") + helpFileName);
    return places;
}

std::string programFolder()
{
    if (!folderOverride.empty())
        return folderOverride;
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return {};
    std::string path(buf, std::size_t(n));
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void setProgramFolder(const std::string &folder)
{
    folderOverride = folder;
}

fpstream *openHelpFile()
{
    for (const std::string &place : helpFilePlaces(programFolder()))
        if (fpstream *s = tryOpen(place))
            return s;
    return nullptr;
}
