#include <cstdio>
#include <string>

#include "check_report.h"
#include "commands.h"
#include "data/program_file.h"
#include "data/schedule_check.h"
#include "exit_codes.h"
#include "program_file_reader.h"

int checkCommand(const Arguments &a)
{
    ProgramFile f;
    if (!readProgramFile(a.operands.empty() ? std::string(programFileName) : a.operands[0], f))
        return exitUsage;

    // A slot the file could not give is checked as empty, so it hides no
    // finding of its own; what it lacks is the first thing to mend.
    bool found = false;
    for (int j = 0; j < programCount; ++j) {
        if (f.accepted[j])
            continue;
        found = true;
        std::printf("%d. program: %s\n", j + 1,
                    f.missing[j] ? "hiányzik, a fájl rövid" : "hibás az ellenőrző összege, nem ellenőrizhető");
    }
    for (const Finding &x : checkSchedule(f.records)) {
        found = true;
        std::fputs((findingLine(x) + "\n").c_str(), stdout);
    }
    return found ? exitFailure : exitOk;
}
