/*
 * Makes a uniquely named folder and clears it away again; the destructor passes error codes
 * throughout, so a failed removal does not throw.
 */
#include "temp_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    std::string pattern = (fs::temp_directory_path() / "ora-test-XXXXXX").string();
    // mkdtemp() writes the chosen name over the X's in pattern.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder like " + pattern);
    path = pattern;
}

TempFolder::~TempFolder()
{
    // A test may have taken its owner's rights on folders inside; without
    // them what they hold could not be removed.
    std::error_code ec;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    // A folder gets its rights before the increment that opens it. Links are passed over, as
    // permissions() would change their target outside.
    for (auto it = fs::recursive_directory_iterator(path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code ignored;
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(path, ec);
}

std::vector<std::string> folderEntries(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Directory iteration has no set order.
    std::sort(names.begin(), names.end());
    return names;
}
