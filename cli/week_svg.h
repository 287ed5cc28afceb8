#ifndef CLI_WEEK_SVG_H
#define CLI_WEEK_SVG_H

#include <string>

#include "data/program_time.h"

// The week as an SVG picture, UTF-8: Monday first, a band per day and
// output, an hour grid, a bar for each program's part of each day in the
// colour of its output, labelled with the slot number (a <text> holding the
// number alone), a timing program as a thin bar with its seconds. Bars that
// would cover each other take lanes of their own. Only the programs the week
// picture draws are shown, and only those that drive an output.
// output 1-3 shows that output alone, anything else all three.
std::string weekSvg(const WeekSchedule &week, int output);

// Text for XML content or an attribute value: & < > " ' escaped.
std::string xmlEscaped(const std::string &text);

#endif
