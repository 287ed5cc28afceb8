/*
 * Draws the week of a program file, as a chart on the terminal or as an SVG picture. The option is
 * checked before the file is read, and the schedule built from the records feeds either drawing.
 * Slots the picture lacks are named afterwards on standard error and also decide the exit status.
 */
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "commands.h"
#include "data/program_file.h"
#include "data/program_time.h"
#include "exit_codes.h"
#include "os/replace_file.h"
#include "os/system_error.h"
#include "program_file_reader.h"
#include "save_target.h"
#include "text_out.h"
#include "usage.h"
#include "week_chart.h"
#include "week_svg.h"

namespace {

// Block characters only where the locale's character set has them; the
// global locale stays as it is for everything else.
bool localeHasBlocks()
{
    // The empty name takes the character set from the environment, into a locale object of its
    // own.
    const locale_t l = ::newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (l == static_cast<locale_t>(nullptr))
        return false;
    // Copied into a string because the returned pointer may not outlive the locale freed next.
    const std::string codeset = ::nl_langinfo_l(CODESET, l);
    ::freelocale(l);
    return codeset == "UTF-8" || codeset == "utf8";
}

bool colourWanted()
{
    const char *noColour = std::getenv("NO_COLOR");
    const char *term = std::getenv("TERM");
    // An empty NO_COLOR counts as not set, and a missing TERM does not rule colour out.
    return ::isatty(STDOUT_FILENO) == 1 && !(noColour && *noColour) && !(term && std::strcmp(term, "dumb") == 0);
}

bool writeSvg(const std::string &path, const std::string &svg)
{
    if (path == "-")
        return std::fputs(svg.c_str(), stdout) >= 0;
    // canSave has already printed the reason when it refuses, so nothing is added here.
    if (!canSave(path))
        return false;
    const os::ReplaceResult r = os::replaceFile(path, svg);
    if (r.ok())
        return true;
    printError("%s: %s: %s; a régi fájl változatlan", path.c_str(),
               r.status == os::ReplaceStatus::notOpened ? "nem lehet megnyitni írásra" : "az írás nem sikerült",
               os::systemErrorText(r.error).c_str());
    return false;
}

// The output --output names, 0 for all three.
bool outputOption(const Arguments &a, int &output)
{
    output = 0;
    const std::string *v = a.value("--output");
    if (!v)
        return true;
    // Whole strings are compared, so "01" or "2 " is refused, and the digit can then be converted
    // directly: '2' - '0' gives 2.
    if (*v == "1" || *v == "2" || *v == "3") {
        output = (*v)[0] - '0';
        return true;
    }
    usageError(("week: a --output értéke 1, 2 vagy 3 lehet, nem " + *v).c_str());
    return false;
}

} // namespace

int weekCommand(const Arguments &a)
{
    int output = 0;
    if (!outputOption(a, output))
        return exitUsage;
    ProgramFile f;
    if (!readProgramFile(a.operands.empty() ? std::string(programFileName) : a.operands[0], f))
        return exitUsage;

    const WeekSchedule week = weekSchedule(f.records);
    const std::string *svgPath = a.value("--svg");
    if (svgPath) {
        if (!writeSvg(*svgPath, weekSvg(week, output)))
            return exitUsage;   // no picture at all: worse than one without some slots
    } else {
        WeekChartStyle style;
        style.output = output;
        style.blocks = localeHasBlocks();
        style.colour = colourWanted();
        std::fputs(weekChart(week, style).c_str(), stdout);
    }

    // What the picture lacks is said, so that nobody takes it for the whole week.
    bool leftOut[programCount];
    bool anyLeftOut = false;
    for (int j = 0; j < programCount; ++j) {
        // Only accepted records count here. A slot that is missing or fails its checksum is named
        // by reportDamaged, and would otherwise be reported twice.
        leftOut[j] = f.accepted[j] && (week[std::size_t(j)].verdict == SpanVerdict::outOfRange ||
                                       week[std::size_t(j)].verdict == SpanVerdict::controllerMismatch);
        anyLeftOut = anyLeftOut || leftOut[j];
    }
    reportDamaged(f);
    if (anyLeftOut)
        printError("%s: a képből kimaradt, hibás bájtú programok (részletek: ora check): %s", f.path.c_str(),
                   slotRanges(leftOut).c_str());
    // The picture has been written by now even when this gives exitFailure, which says that it is
    // incomplete; exitUsage above means there is none.
    return f.damaged == 0 && !anyLeftOut ? exitOk : exitFailure;
}
