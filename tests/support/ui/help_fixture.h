// Shared by the help tests: a temporary folder, files, the real help
// compiler, and the worked example of the help file format.
#ifndef TESTS_HELP_FIXTURE_H
#define TESTS_HELP_FIXTURE_H

#include <tvision/helpbase.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "test_places.h"
#include "temp_folder.h"

namespace helpfix {

namespace fs = std::filesystem;

inline void writeFile(const std::string &name, const std::string &bytes)
{
    std::ofstream f(name, std::ios::binary | std::ios::trunc);
    f << bytes;
}

inline std::string readFile(const std::string &name)
{
    std::ifstream f(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

struct Result {
    int status;
    std::string out, err;
};

// Runs the help compiler that the build made, in dir, with stdin from
// `input`.
inline Result runTvhc(const TempFolder &dir, const std::string &args, const std::string &input = "")
{
    std::string tvhc = testBuildDir() + "/tvhc";
    writeFile(dir / ".stdin", input);
    std::string cmd = "cd '" + dir.path.string() + "' && '" + tvhc + "' " + args +
                      " < .stdin > .stdout 2> .stderr";
    int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, readFile(dir / ".stdout"), readFile(dir / ".stderr")};
}

// The worked example: its source and the 229 bytes it compiles to.
inline const std::string exampleSource =
    "; sample help source\n"
    ".topic Intro\n"
    " Intro\n"
    "\n"
    "See the {other topic:Other} for more.\n"
    "\n"
    ".topic Other=12, Second\n"
    "Other text.\n";

inline std::string fromHex(const char *hex)
{
    std::string out;
    for (const char *p = hex; *p;) {
        if (*p == ' ' || *p == '\n') {
            ++p;
            continue;
        }
        out.push_back(char(std::stoi(std::string(p, 2), nullptr, 16)));
        p += 2;
    }
    return out;
}

inline const std::string exampleBytes = fromHex(
    "46 42 48 46 dd 00 00 00 85 00 00 00 02 5b 0a 54"
    "48 65 6c 70 54 6f 70 69 63 02 00 00 00 07 00 00"
    "00 00 00 20 49 6e 74 72 6f 0a 1f 00 01 00 00 00"
    "0a 53 65 65 20 74 68 65 20 6f 74 68 65 72 ff 74"
    "6f 70 69 63 20 66 6f 72 20 6d 6f 72 65 2e 20 01"
    "00 00 00 0c 00 00 00 11 00 00 00 0b 5d 02 5b 0a"
    "54 48 65 6c 70 54 6f 70 69 63 01 00 00 00 0c 00"
    "01 00 00 00 4f 74 68 65 72 20 74 65 78 74 2e 20"
    "00 00 00 00 5d 02 5b 0a 54 48 65 6c 70 49 6e 64"
    "65 78 14 00 ff ff ff ff ff ff ff ff ff ff ff ff"
    "0c 00 00 00 ff ff ff ff ff ff ff ff ff ff ff ff"
    "ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff"
    "ff ff ff ff 5d 00 00 00 5d 00 00 00 ff ff ff ff"
    "ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff ff"
    "ff ff ff ff 5d");

inline const std::string noHelpLine = " No help available in this context.";

// Opens a help file read-only, as the program does. The help file owns the
// stream.
inline THelpFile *openHelp(const std::string &name, bool &failed)
{
    auto *s = new fpstream(name.c_str(), std::ios::in);
    auto *f = new THelpFile(*s);
    failed = !*s;
    return f;
}

// A topic of n short lines with a keyword on each: "k0", "k1", ...
inline THelpTopic *manyKeywords(int n)
{
    std::string text;
    auto *t = new THelpTopic;
    for (int i = 0; i < n; ++i) {
        t->addCrossRef({i, int(text.size()) + 1, uchar(1 + std::to_string(i).size())});
        text += 'k';
        text += std::to_string(i);
        text += '\n';
    }
    // A paragraph holds at most 65535 bytes: as many as it takes.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = std::min(text.size(), at + 60000);
        while (end < text.size() && text[end - 1] != '\n')
            --end;
        auto *q = new TParagraph;
        q->wrap = False;
        q->size = ushort(end - at);
        q->text = new char[q->size];
        std::memcpy(q->text, text.data() + at, q->size);
        t->addParagraph(q);
        at = end;
    }
    return t;
}

inline std::string line(THelpTopic *t, int n)
{
    char buf[256];
    return t->getLine(n, buf, sizeof buf);
}

} // namespace helpfix

#endif
