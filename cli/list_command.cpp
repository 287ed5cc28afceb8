#include <cstdio>
#include <string>

#include "commands.h"
#include "csv_row.h"
#include "data/list_line.h"
#include "data/program_file.h"
#include "exit_codes.h"
#include "program_file_reader.h"
#include "text_out.h"

int listCommand(const Arguments &a)
{
    ProgramFile f;
    if (!readProgramFile(a.operands.empty() ? std::string(programFileName) : a.operands[0], f))
        return exitUsage;

    const bool csv = a.has("--csv");
    if (csv)
        std::fputs(csvHeader().c_str(), stdout);
    // The slots the file could not give are left out, not shown empty: an
    // empty line would say the slot holds nothing.
    for (int j = 0; j < programCount; ++j) {
        if (!f.accepted[j])
            continue;
        if (csv) {
            std::fputs(csvRow(j + 1, f.records[j]).c_str(), stdout);
        } else {
            char line[96];
            listLine(line, sizeof line, f.records[j]);
            std::fputs((utf8(line) + "\n").c_str(), stdout);
        }
    }
    if (f.damaged == 0)
        return exitOk;
    reportDamaged(f);
    return exitFailure;
}
