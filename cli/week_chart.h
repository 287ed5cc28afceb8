#ifndef CLI_WEEK_CHART_H
#define CLI_WEEK_CHART_H

#include <string>

#include "data/program_time.h"

// The week as a chart for the terminal, UTF-8: Monday first, a row per
// output per day, 48 half-hour cells (a full block where the output is on
// for the whole half hour, a half block where for part of it, a mark where a
// timing program pulses), an hour ruler above and below, and under each day
// the slots that act on it. 63 columns; the slot lines wrap at 80. Only the
// programs the week picture draws are shown.

struct WeekChartStyle {
    int output = 0;       // 1-3: that output's rows alone; anything else: all three
    bool blocks = true;   // block characters; false: ASCII # + | .
    bool colour = false;  // ANSI colours, one per output
};

std::string weekChart(const WeekSchedule &week, const WeekChartStyle &style);

#endif
