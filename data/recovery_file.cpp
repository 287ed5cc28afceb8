/*
 * Writes dated copies of the program table, and of files a save is about to replace, and has older
 * copies pruned. The file name carries the local time to the second, plus a counter from the
 * second name on. Both kinds share prefix and suffix, but each has its own name test, and pruning
 * is given that test, so thinning out one kind leaves the other alone.
 */
#include "data/recovery_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/program_file.h"
#include "os/new_file.h"

namespace {

constexpr std::string_view namePrefix = "ora-";
constexpr std::string_view nameSuffix = ".dat";
constexpr std::string_view replacedSuffix = "-replaced";
// "2026-12-26T14-03-05": digits except at these places.
constexpr std::string_view stampShape = "dddd-dd-ddTdd-dd-dd";
// The counter has two digits. "_100" would be too long for isRecoveryFileName, and pruning would
// no longer know the file.
constexpr int maxPerSecond = 99;

// The empty case needs its own test, as all_of is true for an empty range.
bool digits(std::string_view s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// Returns an empty string when neither path is absolute. A home of "/" gives "/.local/state/ora",
// without a doubled slash.
std::string recoveryFolder(const char *xdgStateHome, const char *home)
{
    // A relative XDG path is no path: it is to be ignored.
    if (xdgStateHome && xdgStateHome[0] == '/')
        return std::string(xdgStateHome) + "/ora";
    if (home && home[0] == '/')
        return std::string(home) + (std::string_view(home).ends_with('/') ? "" : "/") + ".local/state/ora";
    return {};
}

std::string recoveryFolder()
{
    return recoveryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::string recoveryFileName(const std::tm &local, int nth)
{
    char name[64];
    std::snprintf(name, sizeof name, "ora-%04d-%02d-%02dT%02d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    std::string out = name;
    // The first name has no counter; the second in the same second is
    // "ora-2026-12-26T14-03-05_02.dat".
    if (nth > 1) {
        std::snprintf(name, sizeof name, "_%02d", nth);
        out += name;
    }
    return out + std::string(nameSuffix);
}

bool isRecoveryFileName(std::string_view name)
{
    if (!name.starts_with(namePrefix) || !name.ends_with(nameSuffix))
        return false;
    // Prefix and suffix cannot share characters, so a name with both has at least 8 and the
    // subtraction cannot wrap.
    std::string_view middle = name.substr(namePrefix.size(), name.size() - namePrefix.size() - nameSuffix.size());
    // The three extra characters are an underscore and two digits; they are checked and cut off,
    // leaving the bare stamp.
    if (middle.size() == stampShape.size() + 3) {
        if (middle[stampShape.size()] != '_' || !digits(middle.substr(stampShape.size() + 1)))
            return false;
        middle = middle.substr(0, stampShape.size());
    }
    if (middle.size() != stampShape.size())
        return false;
    for (std::size_t i = 0; i < middle.size(); ++i)
        if (stampShape[i] == 'd' ? !digits(middle.substr(i, 1)) : middle[i] != stampShape[i])
            return false;
    return true;
}

std::string replacedFileName(const std::tm &local, int nth)
{
    std::string name = recoveryFileName(local, nth);
    return name.insert(name.size() - nameSuffix.size(), replacedSuffix);
}

bool isReplacedFileName(std::string_view name)
{
    if (!name.ends_with(std::string(replacedSuffix) + std::string(nameSuffix)))
        return false;
    // Takes the marker out, so that "ora-2026-12-26T14-03-05-replaced.dat" is judged as
    // "ora-2026-12-26T14-03-05.dat".
    std::string plain(name.substr(0, name.size() - replacedSuffix.size() - nameSuffix.size()));
    return isRecoveryFileName(plain + std::string(nameSuffix));
}

RecoveryResult writeRecoveryFile(const std::string &folder,
                                 const unsigned char records[programCount][recordLength], std::time_t now, int keep)
{
    unsigned char image[programFileSize];
    programFileImage(image, records);
    std::tm local{};
    localtime_r(&now, &local);
    const os::NewFileResult written = os::writeNewFile(
        folder, namePrefix, image, sizeof image, [&](int nth) { return recoveryFileName(local, nth); },
        maxPerSecond);
    // Pruning waits for a successful write, so a failed one does not cost an older copy.
    if (written.ok)
        pruneRecoveryFiles(folder, keep);
    return {written.ok, written.path, written.error};
}

// The bytes go out as they were read, not rebuilt from records, so even a damaged file is kept
// unchanged.
RecoveryResult writeReplacedFile(const std::string &folder, const std::string &bytes, std::time_t now, int keep)
{
    std::tm local{};
    localtime_r(&now, &local);
    const os::NewFileResult written = os::writeNewFile(
        folder, namePrefix, bytes.data(), bytes.size(), [&](int nth) { return replacedFileName(local, nth); },
        maxPerSecond);
    if (written.ok)
        os::pruneFolder(folder, namePrefix, isReplacedFileName, keep);
    return {written.ok, written.path, written.error};
}

void pruneRecoveryFiles(const std::string &folder, int keep)
{
    os::pruneFolder(folder, namePrefix, isRecoveryFileName, keep);
}
