// The week as the terminal chart and as SVG: what they show of the list's
// examples, read back from the text they are.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "schedule_fixtures.h"
#include "text_lines.h"
#include "week_chart_reading.h"
#include "week_chart.h"
#include "week_svg.h"
#include "xml_check.h"

namespace {

// The slots of a day's lines: separated by two blanks or a line break.
std::vector<std::string> items(const std::string &text)
{
    // Splitting lets a test look at the start of an item: a search of the whole text for "9. "
    // would also match inside "19. ".
    std::vector<std::string> out;
    std::size_t a = 0;
    while (a < text.size()) {
        // npos is the largest size_t, so min() gives the nearer separator when only one is found,
        // and npos only when neither is left.
        std::size_t b = std::min(text.find("  ", a), text.find('\n', a));
        if (b == std::string::npos)
            b = text.size();
        if (b > a)
            out.push_back(text.substr(a, b - a));
        // Steps over two characters for a double blank and one for a line break. At the end of the
        // text b equals size(), where compare() is still allowed and finds no blanks, so a becomes
        // size() + 1 and the loop ends.
        a = b + (text.compare(b, 2, "  ") == 0 ? 2 : 1);
    }
    return out;
}

// An unlit cell is a space or a grid dot, "·" among block characters and "." in ASCII.
bool blank(const std::string &cell) { return cell == " " || cell == "·" || cell == "."; }

TEST(WeekChart, SlotThreeMondayToWednesdayAndSlotSevenEveryDay)
{
    // Empty options mean all three outputs, block characters and no colour.
    const Chart c = readChart(weekChart(weekSchedule(Slots{example3(), example7()}.r), {}));
    // Must hold before the loop, which looks days up with at() and takes indexes 0 to 2 as Monday
    // to Wednesday.
    ASSERT_EQ(c.order, std::vector<std::string>(std::begin(weekDays), std::end(weekDays)));
    for (int d = 0; d < 7; ++d) {
        const std::string day = weekDays[d];
        ASSERT_EQ(c.cells.at(day).size(), 3u) << day;
        for (int k = 1; k <= 3; ++k) {
            const std::vector<std::string> &cells = c.cells.at(day).at(k);
            // 08:30-17:45 is cells 17-34 whole and the first half of 35;
            // 06:00-22:15 cells 12-43 and the first half of 44.
            const bool three = k != 2 && d < 3;
            for (int i = 0; i < 48; ++i) {
                // A cell is half an hour: 17:45 is 35.5 cells, so 35 is the half-filled one.
                // Output 2 belongs to slot 7, outputs 1 and 3 to slot 3.
                const int from = k == 2 ? 12 : 17, to = k == 2 ? 44 : 35;
                const bool on = k == 2 || three;
                const std::string want = !on ? "" : i >= from && i < to ? "█" : i == to ? "▌" : "";
                if (want.empty())
                    EXPECT_TRUE(blank(cells[std::size_t(i)])) << day << " " << k << " cell " << i;
                else
                    EXPECT_EQ(cells[std::size_t(i)], want) << day << " " << k << " cell " << i;
            }
        }
        // A day on which nothing acts may have no entry. The conditional makes a temporary string,
        // and binding it to the reference keeps it alive to the end of the loop body.
        const std::string &slots = c.slots.count(day) ? c.slots.at(day) : "";
        // Comparing with d < 3 checks both sides: the item must be there from Monday to Wednesday
        // and must be absent on the other days.
        EXPECT_EQ(slots.find("3. 08:30-17:45 (1,3)") != std::string::npos, d < 3) << day << ": " << slots;
        EXPECT_NE(slots.find("7. 06:00-22:15 (2)"), std::string::npos) << day << ": " << slots;
    }
}

TEST(WeekChart, ExamplesAcrossTheWeekEndAndTheTiming)
{
    // Slot 12 runs from Saturday 23:00 to Sunday 01:30. That is cells 46 and 47 of one day and 0
    // to 2 of the next, so cell 3 must be blank. In the text the run is cut at midnight into
    // 23:00-24:00 and 00:00-01:30.
    const Chart c = readChart(weekChart(weekSchedule(examples().r), {}));
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(c.cells.at("Szombat").at(k)[46], "█") << k;
        EXPECT_EQ(c.cells.at("Szombat").at(k)[47], "█") << k;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.cells.at("Vasárnap").at(k)[std::size_t(i)], "█") << k << " " << i;
        EXPECT_TRUE(blank(c.cells.at("Vasárnap").at(k)[3])) << k;
    }
    // Friday 12:00, 30 seconds: a mark in its cell, on output 1 alone.
    EXPECT_EQ(c.cells.at("Péntek").at(1)[24], "┃");
    // Output 2 is left out here because slot 7 fills it at noon.
    EXPECT_TRUE(blank(c.cells.at("Péntek").at(3)[24]));
    EXPECT_NE(c.slots.at("Péntek").find("20. 12:00 30 mp (1)"), std::string::npos);
    EXPECT_NE(c.slots.at("Szombat").find("12. 23:00-24:00 (1,2,3)"), std::string::npos);
    EXPECT_NE(c.slots.at("Vasárnap").find("12. 00:00-01:30 (1,2,3)"), std::string::npos);
    EXPECT_NE(c.slots.at("Szerda").find("45. 14:20-16:00 (2,3)"), std::string::npos);
    // Slot 9 drives nothing, so it acts on no day.
    for (auto &[day, text] : c.slots)
        for (const std::string &item : items(text))
            EXPECT_NE(item.rfind("9. ", 0), 0u) << day << ": " << item;
}

TEST(WeekChart, OneOutputAsciiAndColour)
{
    const WeekSchedule week = weekSchedule(examples().r);

    // Output 2 alone, in block characters and without colour. Slot 7 drives it every day, so each
    // day has an entry for at() to find.
    const Chart two = readChart(weekChart(week, {2, true, false}));
    for (const char *day : weekDays) {
        ASSERT_EQ(two.cells.at(day).size(), 1u) << day;
        EXPECT_EQ(two.cells.at(day).count(2), 1u) << day;
        // Outputs go without saying, and slot 3 drives none of it.
        EXPECT_EQ(two.slots.at(day).find("("), std::string::npos) << two.slots.at(day);
        EXPECT_EQ(two.slots.at(day).find("3. 08:30"), std::string::npos);
    }

    const std::string ascii = weekChart(week, {0, false, false});
    for (auto &[day, rows] : readChart(ascii).cells)
        for (auto &[k, cells] : rows)
            for (const std::string &cell : cells)
                EXPECT_TRUE(cell == " " || cell == "." || cell == "#" || cell == "+" || cell == "|")
                    << day << " " << k << ": " << cell;
    const Chart a = readChart(ascii);
    // The ASCII signs stand for the same cells as the blocks: '#' for a whole cell, '+' for a half
    // one and '|' for a short timing.
    EXPECT_EQ(a.cells.at("Hétfő").at(1)[17], "#");
    EXPECT_EQ(a.cells.at("Hétfő").at(1)[35], "+");
    EXPECT_EQ(a.cells.at("Péntek").at(1)[24], "|");

    const std::string plain = weekChart(week, {});
    EXPECT_EQ(plain.find('\x1b'), std::string::npos);
    const std::string colour = weekChart(week, {0, true, true});
    EXPECT_NE(colour.find("\x1b[33m█"), std::string::npos);
    EXPECT_NE(colour.find("\x1b[32m█"), std::string::npos);
    EXPECT_NE(colour.find("\x1b[36m█"), std::string::npos);
    // No colour runs past its line, and the picture is the plain one.
    for (const std::string &line : wholeLines(colour)) {
        // The last escape sequence of a line has to be the reset, or the colour would carry on
        // into the next line. Lines without any colour are passed over.
        const std::size_t last = line.rfind('\x1b');
        if (last != std::string::npos) {
            EXPECT_EQ(line.compare(last, 4, "\x1b[0m"), 0) << line;
        }
    }
    // Puts the coloured chart together again from its visible characters, adding the line break
    // after each line. Equality with the plain chart then shows that colour changes neither a cell
    // nor the spacing.
    std::string stripped;
    for (const std::string &line : wholeLines(colour)) {
        for (const std::string &ch : utf8Characters(line))
            stripped += ch;
        stripped += "\n";
    }
    EXPECT_EQ(stripped, plain);
}

TEST(WeekChart, FitsEightyColumnsWithTheRulerOverTheCells)
{
    // A week with every slot in use gives the day lines the most text to fit in.
    const std::string chart = weekChart(weekSchedule(fullSlots().r), {});
    const std::vector<std::string> lines = wholeLines(chart);
    for (const std::string &line : lines)
        EXPECT_LE(utf8Characters(line).size(), 80u) << line;
    // Hour h starts at cell 2h: column 13 + 2h.
    const std::vector<std::string> ruler = utf8Characters(lines.front());
    // Hour 10 stands at 13 + 20 = 33. Hour 24 stands at 61, one column after the last cell, which
    // is at 13 + 47 = 60.
    EXPECT_EQ(ruler[13], "0");
    EXPECT_EQ(ruler[33] + ruler[34], "10");
    EXPECT_EQ(ruler[61] + ruler[62], "24");
    EXPECT_EQ(lines.back(), lines.front());
}

// Collects the text of the slot labels. Being a set, it tells that a slot is labelled at least
// once, not how many bars carry the label. The count() tests come first because at() throws for an
// absent attribute.
std::set<std::string> slotLabels(const xmlcheck::Document &d)
{
    std::set<std::string> out;
    for (const xmlcheck::Element &e : d.elements)
        if (e.name == "text" && e.attributes.count("class") && e.attributes.at("class") == "slot")
            out.insert(e.text);
    return out;
}

std::set<std::string> titles(const xmlcheck::Document &d)
{
    std::set<std::string> out;
    for (const xmlcheck::Element &e : d.elements)
        if (e.name == "title")
            out.insert(e.text);
    return out;
}

TEST(WeekSvg, ExamplesParseAndLabelEveryBarThatDrivesAnOutput)
{
    const std::string svg = weekSvg(weekSchedule(examples().r), 0);
    const xmlcheck::Document d = xmlcheck::read(svg);
    ASSERT_EQ(d.error, "");
    ASSERT_FALSE(d.elements.empty());
    EXPECT_EQ(d.elements[0].name, "svg");
    EXPECT_EQ(d.elements[0].attributes.at("xmlns"), "http://www.w3.org/2000/svg");
    // Slot 9 is absent because it drives no output.
    EXPECT_EQ(slotLabels(d), (std::set<std::string>{"3", "7", "12", "20", "45"}));
    // No other text holds a lone 9 either (the hours are 00:00, 02:00, ...).
    for (const xmlcheck::Element &e : d.elements)
        if (e.name == "text") {
            EXPECT_NE(e.text, "9");
        }

    const std::set<std::string> t = titles(d);
    for (const char *day : {"hétfő", "kedd", "szerda"})
        for (int k : {1, 3})
            EXPECT_EQ(t.count(std::string("3. program: ") + day + " 08:30-17:45, " + std::to_string(k) + ". kimenet"),
                      1u)
                << day << " " << k;
    for (const char *day : {"hétfő", "kedd", "szerda", "csütörtök", "péntek", "szombat", "vasárnap"})
        EXPECT_EQ(t.count(std::string("7. program: ") + day + " 06:00-22:15, 2. kimenet"), 1u) << day;
    // The title keeps a run across midnight in one piece, where the chart's text splits it at
    // 24:00.
    EXPECT_EQ(t.count("12. program: szombat 23:00-vasárnap 01:30, 1. kimenet"), 1u);
    EXPECT_EQ(t.count("20. program: péntek 12:00, 30 mp időzítés, 1. kimenet"), 1u);
    std::set<std::string> dayNames;
    for (const xmlcheck::Element &e : d.elements)
        if (e.name == "text" && e.attributes.count("class") && e.attributes.at("class") == "day")
            dayNames.insert(e.text);
    EXPECT_EQ(dayNames, std::set<std::string>(std::begin(weekDays), std::end(weekDays)));
}

TEST(WeekSvg, OneOutputAndAFullWeek)
{
    const xmlcheck::Document two = xmlcheck::read(weekSvg(weekSchedule(examples().r), 2));
    ASSERT_EQ(two.error, "");
    // Slots 3 and 20 are gone, since neither of them drives output 2.
    EXPECT_EQ(slotLabels(two), (std::set<std::string>{"7", "12", "45"}));

    // Every program of a full file that drives an output has its label.
    const Slots full = fullSlots();
    const WeekSchedule week = weekSchedule(full.r);
    const xmlcheck::Document d = xmlcheck::read(weekSvg(week, 0));
    ASSERT_EQ(d.error, "");
    std::set<std::string> want;
    for (const ProgramTime &p : week)
        if (p.drawn() && p.outputs && !p.spans.empty())
            want.insert(std::to_string(p.slot));
    EXPECT_EQ(slotLabels(d), want);
}

// Checks the escaping by itself and then by a round trip through the reader, in an attribute and
// in text. The refused examples at the end give the empty error string its worth in the other
// tests: a bare ampersand, crossed tags, an unquoted value, two roots, a repeated attribute and a
// cut UTF-8 character.
TEST(WeekSvg, TextIsEscaped)
{
    // Each character is replaced once: the ampersand of "&lt;" must not itself turn into "&amp;".
    EXPECT_EQ(xmlEscaped("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
    const xmlcheck::Document d = xmlcheck::read("<a x=\"" + xmlEscaped("\"<&'") + "\">" + xmlEscaped("<&>") + "</a>");
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.elements[0].attributes.at("x"), "\"<&'");
    EXPECT_EQ(d.elements[0].text, "<&>");
    // The reader refuses what a browser refuses.
    for (const char *bad : {"<a>&</a>", "<a><b></a></b>", "<a x=1/>", "<a/><b/>", "<a x='1' x='2'/>", "<a>\xC3</a>"})
        EXPECT_NE(xmlcheck::read(bad).error, "") << bad;
}

} // namespace
