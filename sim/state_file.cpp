/*
 * Loads and saves the controller state as lines of text. Loading reads the whole file under a size
 * limit, then checks it line by line into a separate state, which replaces the caller's only when
 * every line has passed. Saving builds the complete text in memory and hands it over in one call.
 * Both sides share the header line and the hex form of a frame, so a change to either must be made
 * for reading and writing together.
 */
#include "state_file.h"

#include "exchange_log.h"
#include "faults.h"

#include "os/descriptor_io.h"
#include "os/replace_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sim {

namespace {

// Compared with the first line as a whole, so any other spelling or number makes loadState()
// refuse the file.
const char header[] = "ora-sim state 1";
// A whole state file is about 4 KiB; anything far larger is not one.
const off_t sizeLimit = 64 * 1024;

bool hexDigit(char c, int &value)
{
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else
        return false;
    return true;
}

// A bad digit can leave `frame` partly overwritten, so callers pass a scratch frame and use it
// only on success.
bool parseFrame(std::string_view hex, Frame &frame)
{
    if (hex.size() != 2 * frameSize)
        return false;
    for (int i = 0; i < frameSize; ++i) {
        int high = 0, low = 0;
        if (!hexDigit(hex[2 * i], high) || !hexDigit(hex[2 * i + 1], low))
            return false;
        frame[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return true;
}

// Splits at single blanks; no leading, trailing or double blanks.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const auto blank = line.find(' ', start);
        // At the last word `blank` is npos and the length comes out far too large; substr() cuts
        // it at the end of the line. A double blank yields an empty word, which the callers'
        // checks then refuse. Even an empty line yields one word, so w[0] exists.
        out.push_back(line.substr(start, blank - start));
        if (blank == std::string_view::npos)
            return out;
        start = blank + 1;
    }
}

// On false, `missing` tells a first run from a real failure: it becomes true only if the file does
// not exist but its folder does. `error` is filled in either case.
bool readWhole(const std::string &path, std::string &text, bool &missing, std::string &error)
{
    // Non-blocking, so that a FIFO in its place cannot hold the start up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, since building the message may change errno.
        const int code = errno;
        error = "cannot read the state file " + path + ": " + std::strerror(code);
        if (code == ENOENT) {
            // A first run: the file is made at the first save, so its
            // folder must be there.
            const std::filesystem::path p(path);
            std::error_code ec;
            // A bare file name has an empty parent path, hence the "." for the current folder.
            // With `ec` a failed lookup gives false instead of throwing.
            missing = std::filesystem::is_directory(p.has_parent_path() ? p.parent_path() : ".", ec);
            if (!missing)
                error = "the folder of the state file " + path + " does not exist";
        }
        return false;
    }
    struct stat st{};
    // Checks the opened descriptor, not the path, so the answer holds for the very file that is
    // read below.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > sizeLimit) {
        ::close(fd);
        error = path + " is not a state file (not a regular file, or too large)";
        return false;
    }
    // The limit applies here again, because the file can grow after fstat() reported its size.
    const os::ReadResult r = os::readAll(fd, text, std::size_t(sizeLimit));
    if (r.error != 0) {
        error = "cannot read the state file " + path + ": " + std::strerror(r.error);
        ::close(fd);
        return false;
    }
    if (r.overLimit) {
        ::close(fd);
        error = path + " is not a state file (too large)";
        return false;
    }
    ::close(fd);
    return true;
}

std::string frameHex(const Frame &frame)
{
    // The blanks must go: words() would split the frame at them, and parseFrame() wants exactly
    // two digits per byte.
    std::string hex = hexBytes(frame);
    std::erase(hex, ' ');
    return hex;
}

}   // namespace

bool loadState(const std::string &path, ControllerState &state, std::string &error)
{
    std::string text;
    bool missing = false;
    if (!readWhole(path, text, missing, error)) {
        // A first run is no error, so the message readWhole() left is removed and `state` stays
        // untouched.
        if (missing)
            error.clear();
        return missing;
    }
    // Collects the entries apart from `state`, so a fault on a late line leaves the caller's state
    // as it was. Slots without a line keep the value they have here.
    ControllerState loaded;
    bool seenHeader = false, seenOffset = false;
    std::array<bool, slotCount> seenProgram{}, seenEeprom{};
    std::size_t pos = 0;
    int number = 0;
    while (pos < text.size()) {
        const auto end = text.find('\n', pos);
        // The last line may lack its newline; it then runs to the end of the text, and `pos` lands
        // there to end the loop.
        std::string_view line(text.data() + pos, (end == std::string::npos ? text.size() : end) - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        ++number;
        // Returns false so that a check can report and leave loadState() in one statement.
        const auto fail = [&](const std::string &why) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return false;
        };
        // Accepts files saved with CR LF line ends; this must precede the header comparison, which
        // is exact.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find('\0') != std::string_view::npos)
            return fail("not a text line");
        // Comes before the skipping of blank lines and comments, so neither may stand above the
        // header.
        if (!seenHeader) {
            if (line != header)
                return fail("not a state file: the first line must be \"" + std::string(header) + "\"");
            seenHeader = true;
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        const auto w = words(line);
        if (w[0] == "clock-offset") {
            long offset = 0;
            // Ten thousand years either way is more than the clock can show.
            if (w.size() != 2 || !parseNumber(w[1], -316'000'000'000L, 316'000'000'000L, offset))
                return fail("clock-offset needs one whole number of seconds");
            if (seenOffset)
                return fail("clock-offset given twice");
            seenOffset = true;
            loaded.clockOffset = offset;
        } else if (w[0] == "program" || w[0] == "eeprom") {
            const bool program = w[0] == "program";
            long index = 0;
            Frame frame{};
            if (w.size() != 3 || !parseNumber(w[1], 0, slotCount - 1, index))
                return fail(std::string(w[0]) + " needs a slot index 0-49 and 36 hex digits");
            if (!parseFrame(w[2], frame))
                return fail("the bytes of slot index " + std::to_string(index) +
                            " must be 36 hex digits");
            // The index is stored twice and both must agree: "program 2" needs bytes that start
            // with 02. This catches a line copied to another slot without changing its bytes.
            if (frame[0] != index)
                return fail("the first byte must be the slot index " + std::to_string(index));
            auto &seen = program ? seenProgram : seenEeprom;
            // A repeated slot is refused instead of letting the later line win. The index is
            // already known to be in range here. Programs and eeprom are tracked separately, so
            // the same index may appear once in each.
            if (seen[index])
                return fail(std::string(w[0]) + " " + std::to_string(index) + " given twice");
            seen[index] = true;
            (program ? loaded.programs : loaded.eeprom)[index] = frame;
        } else {
            return fail("unknown entry '" + std::string(w[0]) + "'");
        }
    }
    // Reached without a header only when the text has no lines at all; a wrong first line has
    // already failed above.
    if (!seenHeader) {
        error = path + ": empty; not a state file";
        return false;
    }
    state = loaded;
    return true;
}

bool saveState(const std::string &path, const ControllerState &state, std::string &error)
{
    std::string text = std::string(header) + "\n";
    text += "# Written by ora-sim. Slot index 0-49, then the slot's 18 bytes as in a program frame.\n";
    text += "clock-offset " + std::to_string(state.clockOffset) + "\n";
    // Writes every slot, empty ones included. loadState() accepts a line only if the frame's first
    // byte equals its index, so each frame in `state` must carry its own index there.
    for (int i = 0; i < slotCount; ++i)
        text += "program " + std::to_string(i) + " " + frameHex(state.programs[i]) + "\n";
    for (int i = 0; i < slotCount; ++i)
        text += "eeprom " + std::to_string(i) + " " + frameHex(state.eeprom[i]) + "\n";

    const os::ReplaceResult saved = os::replaceFile(path, text);
    if (!saved.ok()) {
        error = "cannot save the state file " + path + ": " + std::strerror(saved.error);
        return false;
    }
    return true;
}

}   // namespace sim
