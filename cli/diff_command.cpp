#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "data/list_line.h"
#include "data/program_file.h"
#include "exit_codes.h"
#include "program_file_reader.h"
#include "text_out.h"

namespace {

// The width of a list line: the left column of the pair.
constexpr int leftWidth = 76;

std::string listLineText(const unsigned char *record)
{
    char line[96];
    listLine(line, sizeof line, record);
    return line;
}

std::string bytesText(const unsigned char *record)
{
    std::string s;
    for (int i = 0; i < recordLength; ++i) {
        char b[4];
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", record[i]);
        s += b;
    }
    return s;
}

// Padded in code page 852, one byte a column, before it becomes UTF-8.
void printPair(const std::string &left, const std::string &right)
{
    std::string b = left;
    if (int(b.size()) < leftWidth)
        b.append(std::size_t(leftWidth - int(b.size())), ' ');
    std::fputs((utf8(b) + " | " + utf8(right) + "\n").c_str(), stdout);
}

// A file whose slots cannot be lined up with another's: not a program
// file's length or header.
bool comparable(const ProgramFile &f)
{
    if (f.shapeRight())
        return true;
    if (f.size != programFileSize)
        printError("%s: nem programfájl: %lld bájtos, a programfájl %d bájtos", f.path.c_str(), f.size,
                   programFileSize);
    else
        printError("%s: nem programfájl: a fejléce nem F0 00 00 00 00 00 00 00 00 55", f.path.c_str());
    return false;
}

} // namespace

int diffCommand(const Arguments &a)
{
    ProgramFile f1, f2;
    if (!readProgramFile(a.operands[0], f1) || !readProgramFile(a.operands[1], f2))
        return exitUsage;
    const bool firstComparable = comparable(f1);   // both named, not only the first
    if (!comparable(f2) || !firstComparable)
        return exitUsage;

    bool differs = false;
    for (int j = 0; j < programCount; ++j) {
        if (!f1.accepted[j] || !f2.accepted[j]) {
            // What a damaged record held is not known: it differs from
            // anything, even from a slot damaged in the other file too.
            differs = true;
            printPair(f1.accepted[j] ? listLineText(f1.records[j]) : damagedLine(f1, j + 1),
                      f2.accepted[j] ? listLineText(f2.records[j]) : damagedLine(f2, j + 1));
            continue;
        }
        const unsigned char *r1 = f1.records[j], *r2 = f2.records[j];
        const std::string s1 = listLineText(r1), s2 = listLineText(r2);
        // A slot differs where the list or the controller sees it differ: its
        // line or its controller bytes. An edited byte that neither shows
        // (the repeat count of an empty slot, which a read-back leaves 0) is
        // no difference.
        if (s1 == s2 && std::memcmp(r1 + rec::sstart, r2 + rec::sstart, recordLength - rec::sstart) == 0)
            continue;
        differs = true;
        printPair(s1, s2);
        // Records that differ only where the line does not look: the bytes say how.
        if (s1 == s2)
            printPair("    " + bytesText(r1), "    " + bytesText(r2));
    }
    reportDamaged(f1);
    reportDamaged(f2);
    return differs ? exitFailure : exitOk;
}
