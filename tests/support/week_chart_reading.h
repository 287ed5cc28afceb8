// The week's terminal chart read back from its text, as `ora week` prints it.
#ifndef TESTS_WEEK_CHART_READING_H
#define TESTS_WEEK_CHART_READING_H

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "text_lines.h"

inline const char *const weekDays[7] = {"Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek", "Szombat", "Vasárnap"};

// Each day's rows as 48 cells per output, and the lines of slots under it.
struct Chart {
    std::map<std::string, std::map<int, std::vector<std::string>>> cells;
    std::map<std::string, std::string> slots;
    std::vector<std::string> order;   // days as they come
};

inline Chart readChart(const std::string &text)
{
    Chart c;
    std::string day;
    for (const std::string &line : wholeLines(text)) {
        const std::vector<std::string> ch = utf8Characters(line);
        std::string label;
        for (std::size_t i = 0; i < 10 && i < ch.size(); ++i)
            label += ch[i];
        while (!label.empty() && label.back() == ' ')
            label.pop_back();
        const bool row = ch.size() > 12 && ch[11] == "." && ch[12] == " " && ch[10] >= "1" && ch[10] <= "3";
        if (row) {
            if (!label.empty()) {
                day = label;
                c.order.push_back(day);
            }
            std::vector<std::string> cells(ch.begin() + 13, ch.end());
            EXPECT_LE(cells.size(), 48u) << line;
            cells.resize(48, " ");
            c.cells[day][ch[10][0] - '0'] = cells;
        } else if (label.empty() && !day.empty() && ch.size() > 13 && ch[13] != " " && ch[13] >= "1" &&
                   ch[13] <= "9") {
            c.slots[day] += line.substr(13) + "\n";
        }
    }
    return c;
}

#endif
