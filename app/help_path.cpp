#define Uses_fpstream
#include <tvision/tv.h>

#include "app/help_path.h"

#include <string>

#ifndef ORA_DATA_DIR
#define ORA_DATA_DIR "/usr/local/share/ora"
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
    return openHelpFile(ORA_DATA_DIR);
}
