#include <cstdio>
#include <string>

#include "commands.h"
#include "csv_row.h"
#include "data/list_line.h"
#include "data/program_file.h"
#include "exit_codes.h"
#include "program_file_reader.h"
#include "text_out.h"

int parancs_list(const Argumentumok &a)
{
    Programfajl f;
    if (!programfajl_olvasasa(a.operandusok.empty() ? std::string(programFileName) : a.operandusok[0], f))
        return KILEP_HASZNALAT;

    const bool csv = a.van("--csv");
    if (csv)
        std::fputs(csv_fejlec().c_str(), stdout);
    // The slots the file could not give are left out, not shown empty: an
    // empty line would say the slot holds nothing.
    for (int j = 0; j < programCount; ++j) {
        if (!f.elfogadva[j])
            continue;
        if (csv) {
            std::fputs(csv_sor(j + 1, f.rekordok[j]).c_str(), stdout);
        } else {
            char sor[96];
            listLine(sor, sizeof sor, f.rekordok[j]);
            std::fputs((utf8(sor) + "\n").c_str(), stdout);
        }
    }
    if (f.serult == 0)
        return KILEP_RENDBEN;
    serult_programok_jelentese(f);
    return KILEP_HIBA;
}
