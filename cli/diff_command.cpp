#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "data/list_line.h"
#include "exit_codes.h"
#include "program_file_reader.h"
#include "text_out.h"

namespace {

// The width of a list line: the left column of the pair.
constexpr int oszlop = 76;

std::string sor_cp852(const unsigned char *rekord)
{
    char sor[96];
    listLine(sor, sizeof sor, rekord);
    return sor;
}

std::string bajtok(const unsigned char *rekord)
{
    std::string s;
    for (int i = 0; i < recordLength; ++i) {
        char b[4];
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", rekord[i]);
        s += b;
    }
    return s;
}

// Padded in code page 852, one byte a column, before it becomes UTF-8.
void par(const std::string &bal, const std::string &jobb)
{
    std::string b = bal;
    if (int(b.size()) < oszlop)
        b.append(std::size_t(oszlop - int(b.size())), ' ');
    std::fputs((utf8(b) + " | " + utf8(jobb) + "\n").c_str(), stdout);
}

} // namespace

int parancs_diff(const Argumentumok &a)
{
    Programfajl f1, f2;
    if (!programfajl_olvasasa(a.operandusok[0], f1) || !programfajl_olvasasa(a.operandusok[1], f2))
        return KILEP_HASZNALAT;

    bool elter = false;
    for (int j = 0; j < programCount; ++j) {
        if (!f1.elfogadva[j] || !f2.elfogadva[j])
            continue;
        const unsigned char *r1 = f1.rekordok[j], *r2 = f2.rekordok[j];
        const std::string s1 = sor_cp852(r1), s2 = sor_cp852(r2);
        // A slot differs where the list or the controller sees it differ: its
        // line or its controller bytes. An edited byte that neither shows
        // (the repeat count of an empty slot, which a read-back leaves 0) is
        // no difference.
        if (s1 == s2 && std::memcmp(r1 + rec::sstart, r2 + rec::sstart, recordLength - rec::sstart) == 0)
            continue;
        elter = true;
        par(s1, s2);
        // Records that differ only where the line does not look: the bytes say how.
        if (s1 == s2)
            par("    " + bajtok(r1), "    " + bajtok(r2));
    }
    if (f1.serult || f2.serult) {
        // A slot that one file cannot give cannot be compared: trouble, as for diff(1).
        serult_programok_jelentese(f1);
        serult_programok_jelentese(f2);
        return KILEP_HASZNALAT;
    }
    return elter ? KILEP_HIBA : KILEP_RENDBEN;
}
