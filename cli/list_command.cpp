#include <cstdio>
#include <string>

#include "commands.h"
#include "csv_row.h"
#include "data/list_line.h"
#include "data/program_file.h"
#include "exit_codes.h"
#include "program_file_reader.h"
#include "text_out.h"

namespace {

// The row's status column: the import takes only "ok" rows back.
std::string withStatus(std::string row, const char *status)
{
    if (!row.empty() && row.back() == '\n')
        row.pop_back();
    return row + "," + status + "\n";
}

} // namespace

int listCommand(const Arguments &a)
{
    ProgramFile f;
    if (!readProgramFile(a.operands.empty() ? std::string(programFileName) : a.operands[0], f))
        return exitUsage;

    const bool csv = a.has("--csv");
    if (csv)
        std::fputs(withStatus(csvHeader(), "status").c_str(), stdout);
    // A slot the file could not give keeps its place, marked: shown empty it
    // would say the slot holds nothing, left out it would shift the eye.
    for (int j = 0; j < programCount; ++j) {
        if (csv) {
            const std::string row = f.accepted[j] ? withStatus(csvRow(j + 1, f.records[j]), "ok")
                                                  : std::to_string(j + 1) + std::string(9, ',') +
                                                        (f.missing[j] ? ",missing\n" : ",damaged\n");
            std::fputs(row.c_str(), stdout);
        } else {
            std::string line;
            if (f.accepted[j]) {
                char s[96];
                listLine(s, sizeof s, f.records[j]);
                line = s;
            } else {
                line = damagedLine(f, j + 1);
            }
            std::fputs((utf8(line) + "\n").c_str(), stdout);
        }
    }
    if (f.damaged == 0)
        return exitOk;
    reportDamaged(f);
    return exitFailure;
}
