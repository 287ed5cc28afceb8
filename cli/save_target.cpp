/*
 * Turns the refusal code for a save target into yes or no: 0 lets the save go ahead, any other
 * code is explained on standard error.
 */
#include "save_target.h"

#include <cerrno>

#include "os/replace_file.h"
#include "os/system_error.h"
#include "text_out.h"

bool canSave(const std::string &path)
{
    const int refused = os::replaceRefusal(path);
    if (refused == 0)
        return true;
    printError("%s: nem menthető: %s", path.c_str(),
               refused == EISDIR   ? "ez egy mappa"
               : refused == EINVAL ? "nem közönséges fájl"
                                   : os::systemErrorText(refused).c_str());
    return false;
}
