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

// How the CSV is written: as the import and scripts like it, or as a
// Hungarian spreadsheet opens it into columns with a double click.
struct CsvForm {
    char separator = ',';
    const char *lineEnd = "\n";
};

// The row with its status column, ended as the form ends a line.
std::string withStatus(std::string row, const char *status, const CsvForm &form)
{
    if (!row.empty() && row.back() == '\n')
        row.pop_back();
    return row + form.separator + status + form.lineEnd;
}

} // namespace

int listCommand(const Arguments &a)
{
    ProgramFile f;
    if (!readProgramFile(a.operands.empty() ? std::string(programFileName) : a.operands[0], f))
        return exitUsage;

    // --excel alone means the CSV too: it names only the CSV's form.
    const bool excel = a.has("--excel");
    const bool csv = excel || a.has("--csv");
    CsvForm form;
    if (excel) {
        form = {';', "\r\n"};
        std::fputs("\xEF\xBB\xBF", stdout);
    }
    if (csv)
        std::fputs(withStatus(csvHeader(form.separator), "status", form).c_str(), stdout);
    // A slot the file could not give keeps its place, marked: shown empty it
    // would say the slot holds nothing, left out it would shift the eye.
    for (int j = 0; j < programCount; ++j) {
        if (csv) {
            const std::string row =
                f.accepted[j] ? withStatus(csvRow(j + 1, f.records[j], form.separator), "ok", form)
                              : withStatus(std::to_string(j + 1) + std::string(9, form.separator),
                                           f.missing[j] ? "missing" : "damaged", form);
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
