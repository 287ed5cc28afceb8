/*
 * Finds, reads, checks and edits the text files that map COM ports to targets. Reading loads the
 * whole file within a size limit and hands it to the parser, which cuts each line at its comment,
 * splits it at the equals sign and checks the target; a refused line becomes an error entry and
 * parsing goes on. Editing uses the same comment and mapping helpers, so both agree on which port
 * a line names, but it does not check targets. It works on text alone and leaves writing the file
 * to the caller.
 */
#include "platform/ports_file.h"

#include "os/descriptor_io.h"
#include "codepage/cp852_literal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// A ports file is a few lines; anything much larger is not one.
const std::size_t sizeLimit = 64 * 1024;

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // Dropping the carriage return lets files with CRLF line ends parse like the others.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Where the comment of a line begins: a '#' at its start or after a blank
// (a '#' inside a path stays part of it); npos when there is none.
std::size_t commentStart(std::string_view line)
{
    // In "/dev/a#1 # left" the first '#' follows a letter and belongs to the path; the second
    // follows a blank and starts the comment.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return i;
    return std::string_view::npos;
}

// 0..3 for "COM1".."COM4" in any case, -1 otherwise.
int comIndex(std::string_view key)
{
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'C' is 0x43 and becomes 0x63.
    if (key.size() != 4 || (key[0] | 0x20) != 'c' || (key[1] | 0x20) != 'o' || (key[2] | 0x20) != 'm' ||
        key[3] < '1' || key[3] > '4')
        return -1;
    return key[3] - '1';
}

// The port of one line (-1 when it maps none) and its target; text is the
// line without its comment.
int lineMapping(std::string_view text, std::string_view &target)
{
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return -1;
    // The split is at the first '=', so a target may itself contain one. The target is set even
    // when the port name is unknown and -1 is returned.
    target = trimmed(text.substr(eq + 1));
    return comIndex(trimmed(text.substr(0, eq)));
}

// The operator's own text in a reason: ASCII passes, the rest is shown as '?'.
std::string printable(std::string_view s)
{
    std::string out;
    // At most 40 characters are shown, so a long stray line cannot swell the message.
    for (const char c : s.substr(0, 40))
        out.push_back(c >= ' ' && c < 0x7F ? c : '?');
    return out;
}

bool hasPrefix(std::string_view s, std::string_view p)
{
    return s.substr(0, p.size()) == p;
}

} // namespace

std::string userPortsFile()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask, and HOME is tried instead.
    if (config && config[0] == '/')
        return std::string(config) + "/ora/ports";
    const char *home = std::getenv("HOME");
    if (home && home[0])
        return std::string(home) + "/.config/ora/ports";
    return "";
}

// Checks the form only: whether the device exists or the host answers is not asked here.
// networkAddress relies on these checks when it takes an address apart, so loosening one affects
// it too.
std::string targetRefusal(std::string_view target)
{
    if (target.empty())
        return "hiányzik, mire mutat a port"_cp;
    // The cast matters where char is signed: accented letters above 0x7F would otherwise be
    // negative and be taken for control characters.
    for (const char c : target)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "vezérlőkaraktert tartalmaz"_cp;
    std::string_view address;
    if (hasPrefix(target, "rfc2217://"))
        address = target.substr(10);
    else if (hasPrefix(target, "tcp://"))
        address = target.substr(6);
    else if (target.find("://") != std::string_view::npos)
        return "ismeretlen cím: eszköz, rfc2217://GÉP:PORT vagy tcp://GÉP:PORT lehet"_cp;
    else if (target[0] != '/')
        return "az eszközt teljes útvonallal kell megadni (/dev/...)"_cp;
    else
        return "";

    std::string_view host, port;
    if (!address.empty() && address[0] == '[') {
        const std::size_t close = address.find(']');
        // The size test comes before the index, so "[::1]" with nothing after the bracket is
        // refused without reading past its end.
        if (close == std::string_view::npos || close + 1 >= address.size() || address[close + 1] != ':')
            return "hibás cím: [IPv6-CÍM]:PORT alakban kell megadni"_cp;
        host = address.substr(1, close - 1);
        port = address.substr(close + 2);
    } else {
        // Splitting at the last colon leaves a colon in the host for an unbracketed IPv6 address:
        // "::1:4001" gives host "::1", which is refused because the port would be ambiguous.
        const std::size_t colon = address.rfind(':');
        if (colon == std::string_view::npos)
            return "hiányzik a TCP-port: GÉP:PORT alakban kell megadni"_cp;
        host = address.substr(0, colon);
        port = address.substr(colon + 1);
        if (host.find(':') != std::string_view::npos)
            return "az IPv6-címet szögletes zárójelbe kell tenni: [::1]:4001"_cp;
    }
    if (host.empty())
        return "hiányzik a gép neve vagy címe"_cp;
    if (host.find_first_of("/ []@?") != std::string_view::npos)
        return "hibás gépnév"_cp;
    // At most five digits reach atoi, so the value is 99999 at worst and cannot overflow before
    // the range test.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos ||
        std::atoi(std::string(port).c_str()) < 1 || std::atoi(std::string(port).c_str()) > 65535)
        return "a TCP-port 1 és 65535 közötti szám legyen"_cp;
    return "";
}

PortsFile parsePortsFile(std::string_view text, const std::string &path)
{
    PortsFile f;
    f.path = path;
    f.text = std::string(text);
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Blank and comment lines are counted too, so the number matches what an editor shows.
        ++number;
        line = trimmed(line.substr(0, commentStart(line)));
        if (line.empty())
            continue;
        auto refuse = [&](std::string reason) { f.errors.push_back({path, number, std::move(reason)}); };
        if (line.find('=') == std::string_view::npos) {
            refuse("nem PORT = CÉL alakú sor (például COM2 = /dev/ttyUSB0)"_cp);
            continue;
        }
        std::string_view target;
        const int index = lineMapping(line, target);
        if (index < 0) {
            refuse("ismeretlen port: "_cp + printable(trimmed(line.substr(0, line.find('=')))) +
                   " (COM1, COM2, COM3 vagy COM4)"_cp);
            continue;
        }
        if (const std::string why = targetRefusal(target); !why.empty()) {
            refuse("COM" + std::to_string(index + 1) + ": " + why);
            continue;
        }
        // Line numbers start at 1, so 0 means not mapped yet. The first valid mapping wins; a line
        // refused earlier for its target does not block a later good one.
        if (f.line[std::size_t(index)]) {
            refuse("a COM" + std::to_string(index + 1) + " már szerepel a "_cp +
                   std::to_string(f.line[std::size_t(index)]) + ". sorban"_cp);
            continue;
        }
        f.target[std::size_t(index)] = std::string(target);
        f.line[std::size_t(index)] = number;
    }
    return f;
}

PortsFile readPortsFile(const std::string &path)
{
    PortsFile none;
    none.path = path;
    if (path.empty())
        return none;
    // O_NONBLOCK keeps the open from hanging on a FIFO without a writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // A missing file, or a path through something that is no folder, is the normal case of no
        // settings and gives no error.
        if (errno != ENOENT && errno != ENOTDIR) {
            none.errors.push_back({path, 0, std::string("nem olvasható: "_cp) + std::strerror(errno)});
        }
        return none;
    }
    std::string text;
    const os::ReadResult r = os::readAll(fd, text, sizeLimit);
    close(fd);
    // A file over the limit is refused whole, since parsing its beginning could cut a mapping
    // short.
    if (r.error || r.overLimit) {
        none.errors.push_back(
            {path, 0, r.error ? std::string("nem olvasható: "_cp) + std::strerror(r.error) : "túl nagy a fájl"_cp});
        return none;
    }
    return parsePortsFile(text, path);
}

// index must be 0..3: lineMapping gives -1 for lines that map nothing, so an index of -1 would
// match those.
std::string withPortSet(std::string_view text, int index, const std::string &target)
{
    const std::string mapping = "COM" + std::to_string(index + 1) + " = " + target;
    std::string out;
    bool written = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Keeps the newline with the line, so lines for other ports are copied back byte for byte.
        const std::string_view whole = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        text.remove_prefix(whole.size());
        std::string_view line = whole;
        if (!line.empty() && line.back() == '\n')
            line.remove_suffix(1);
        const std::size_t comment = commentStart(line);
        std::string_view value;
        // The old target is not looked at, so a line the parser refused for its target is replaced
        // as well.
        if (lineMapping(line.substr(0, comment), value) != index) {
            out += whole;
            continue;
        }
        if (written)
            continue;
        written = true;
        // With COM2 set to /dev/ttyS1, "com2=/dev/ttyS0  # left" becomes "COM2 = /dev/ttyS1 #
        // left".
        out += mapping;
        // A comment after the old mapping stays with the new one.
        if (comment != std::string_view::npos)
            out.append(" ").append(line.substr(comment));
        out += '\n';
    }
    if (!written) {
        // Without this, the new mapping would run on from a last line that has no newline.
        if (!out.empty() && out.back() != '\n')
            out += '\n';
        out += mapping + "\n";
    }
    return out;
}
