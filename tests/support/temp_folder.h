// A fresh folder in the temporary folder (TMPDIR, else /tmp) for one test,
// removed with everything in it, also what a test closed to its owner.
#ifndef TESTS_TEMP_FOLDER_H
#define TESTS_TEMP_FOLDER_H

#include <filesystem>
#include <string>
#include <vector>

class TempFolder {
public:
    // Throws std::runtime_error when no folder can be made.
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    // The path of name in the folder.
    std::string operator/(const std::string &name) const { return (path / name).string(); }

    std::filesystem::path path;
};

// The names in a folder, sorted: what a save left beside its file shows.
std::vector<std::string> folderEntries(const std::filesystem::path &folder);

#endif
