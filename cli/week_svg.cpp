/*
 * Lays the week out in pixels and writes it as SVG text. barsOf turns the week's spans into the
 * bars of one day and one output: it clips them to the day, places their labels and spreads
 * overlapping ones over lanes. weekSvg calls it row by row, since the number of lanes sets a row's
 * height and every later y follows from that. The grid lines need the final bottom edge, so they
 * are built after the rows, and the pieces are joined at the end in painting order, later ones on
 * top.
 */
#include "week_svg.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "week_words.h"

namespace {

constexpr int left = 116;
constexpr int hourWidth = 36;
constexpr int chartWidth = 24 * hourWidth;
constexpr int width = left + chartWidth + 20;
constexpr int top = 56;
constexpr int laneHeight = 16;
constexpr int barHeight = 12;
constexpr int rowPadding = 3;
constexpr int dayGap = 6;
constexpr int charWidth = 7;   // of the 10-pixel labels, roughly
constexpr int mondayFirst[7] = {1, 2, 3, 4, 5, 6, 0};
const char *const fills[3] = {"#d98c00", "#2e9d3a", "#1f7fbf"};

// Two decimals, then the trailing zeros and a bare point are cut off: 12.50 becomes 12.5 and
// 100.00 becomes 100. The decimal point stops the loop, so the zeros of a whole number stay.
std::string num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    std::string s = b;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s;
}

// An hour is 36 pixels wide, so 06:00, second 21600, lands at 116 + 216 = 332, and the end of the
// day at the right edge, 980.
double xOf(int secondOfDay)
{
    return left + double(secondOfDay) * hourWidth / 3600.0;
}

// Counts the characters of UTF-8 text by skipping continuation bytes, whose top two bits are 10,
// so an accented letter counts once. The result is an estimate, as the viewer chooses the font.
int textWidth(const std::string &s)
{
    int n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n * charWidth;
}

// One program's part of one day on one output.
struct Bar {
    int slot;
    int from, to;         // seconds of the day
    int timingSeconds;
    std::string title;
    double x0, x1;        // the bar
    double labelX;        // where the label starts
    bool labelInside;
    // The lanes are chosen by these and not by x0 and x1, so a label beside its bar keeps its room
    // too.
    double extent0, extent1;   // bar and label together
    int lane = 0;
};

std::vector<Bar> barsOf(const WeekSchedule &week, int day, int output)
{
    const int dayStart = day * daySeconds, dayEnd = dayStart + daySeconds;
    std::vector<Bar> bars;
    for (const ProgramTime &p : week) {
        if (!p.drawn() || !p.drives(output))
            continue;
        // Each span is tried in its place and one week earlier, because a span may run past the
        // week's end into the next Sunday. Saturday 23:00 to Sunday 01:30 is 601200 to 610200;
        // shifted it is -3600 to 5400, which gives Sunday its part from 00:00 to 01:30.
        for (const WeekSpan &s : p.spans)
            for (int shift : {0, -weekSeconds}) {
                const int start = s.start + shift, end = s.end + shift;
                Bar b{p.slot, 0, 0, p.timingSeconds, {}, 0, 0, 0, false, 0, 0};
                if (p.timingSeconds) {
                    // A timing program is drawn only on the day its pulse starts; whatever would
                    // run past midnight is cut off and not carried to the next day.
                    if (start < dayStart || start >= dayEnd)
                        continue;
                    b.from = start - dayStart;
                    b.to = std::min(b.from + p.timingSeconds, daySeconds);
                    b.title = std::to_string(p.slot) + ". program: " + momentText(start) + ", " +
                              std::to_string(p.timingSeconds) + " mp időzítés";
                } else {
                    // The end is exclusive: a span that stops exactly at midnight leaves lo equal
                    // to hi on the next day and gets no bar there.
                    const int lo = std::max(start, dayStart), hi = std::min(end, dayEnd);
                    if (lo >= hi)
                        continue;
                    b.from = lo - dayStart;
                    b.to = hi - dayStart;
                    // The title takes the unclipped ends, so each piece of a span cut at midnight
                    // still names the whole span.
                    b.title = std::to_string(p.slot) + ". program: " + spanText(start, end);
                }
                b.title += ", " + std::to_string(output) + ". kimenet";
                b.x0 = xOf(b.from);
                // At least 2 pixels wide, or a pulse of 10 seconds would be a tenth of a pixel and
                // vanish.
                b.x1 = std::max(xOf(b.to), b.x0 + 2);
                std::string label = std::to_string(p.slot);
                if (p.timingSeconds)
                    label += " " + std::to_string(p.timingSeconds) + " mp";
                const int w = textWidth(label) + 4;
                // The number goes inside the bar if it fits, else to the right of it, else to the
                // left where the right side would pass the chart's edge. Slot 12 needs 2 * 7 + 4 =
                // 18 pixels, which a bar of half an hour just has. Timing programs never take the
                // inside place, as their bars are too thin for it.
                if (!p.timingSeconds && b.x1 - b.x0 >= w) {
                    b.labelInside = true;
                    b.labelX = b.x0 + 3;
                    b.extent0 = b.x0;
                    b.extent1 = b.x1;
                } else if (b.x1 + w <= left + chartWidth) {
                    b.labelX = b.x1 + 2;
                    b.extent0 = b.x0;
                    b.extent1 = b.x1 + w;
                } else {
                    b.labelX = b.x0 - w;
                    b.extent0 = b.x0 - w;
                    b.extent1 = b.x1;
                }
                bars.push_back(b);
            }
    }
    // Each bar in the first lane where it covers nothing.
    std::sort(bars.begin(), bars.end(), [](const Bar &a, const Bar &b) { return a.extent0 < b.extent0; });
    // Holds the right end of the last bar in each lane. The bars are sorted by their left extent,
    // so comparing with that one bar is enough. With a gap of 2 pixels, extents 100-150, 140-190
    // and 155-200 get lanes 0, 1 and 0.
    std::vector<double> laneEnd;
    for (Bar &b : bars) {
        std::size_t lane = 0;
        while (lane < laneEnd.size() && laneEnd[lane] + 2 > b.extent0)
            ++lane;
        if (lane == laneEnd.size())
            laneEnd.push_back(0);
        laneEnd[lane] = b.extent1;
        b.lane = int(lane);
    }
    return bars;
}

} // namespace

// Works byte by byte, which leaves UTF-8 whole: the five escaped characters are ASCII, and no byte
// of a longer sequence has an ASCII value.
std::string xmlEscaped(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::string weekSvg(const WeekSchedule &week, int output)
{
    const bool one = output >= 1 && output <= 3;
    // Bands under the grid, the bars and labels over it.
    std::string bands, body;
    int y = top;
    for (int day : mondayFirst) {
        const int dayTop = y;
        for (int k = 1; k <= 3; ++k) {
            if (one && k != output)
                continue;
            std::vector<Bar> bars = barsOf(week, day, k);
            // A row without bars still counts one lane, 16 + 2 * 3 = 22 pixels high, so the day
            // keeps its place; two lanes make 38.
            int lanes = 1;
            for (const Bar &b : bars)
                lanes = std::max(lanes, b.lane + 1);
            const int rowHeight = lanes * laneHeight + 2 * rowPadding;
            bands += "<rect class=\"band\" x=\"" + num(left) + "\" y=\"" + num(y) + "\" width=\"" + num(chartWidth) +
                    "\" height=\"" + num(rowHeight) + "\" fill=\"" + (k % 2 ? "#f6f6f6" : "#ececec") + "\"/>\n";
            body += "<text class=\"output\" x=\"" + num(left - 6) + "\" y=\"" + num(y + rowPadding + 11) +
                    "\" font-size=\"10\" text-anchor=\"end\" fill=\"#555\">" + std::to_string(k) + ".</text>\n";
            for (const Bar &b : bars) {
                // Centres the 12-pixel bar in its 16-pixel lane, 2 pixels free above and below.
                const double by = y + rowPadding + b.lane * laneHeight + (laneHeight - barHeight) / 2.0;
                body += "<g class=\"bar\"><title>" + xmlEscaped(b.title) + "</title>";
                body += "<rect x=\"" + num(b.x0) + "\" y=\"" + num(by) + "\" width=\"" + num(b.x1 - b.x0) +
                        "\" height=\"" + num(barHeight) + "\" rx=\"2\" fill=\"" + fills[k - 1] + "\"/>";
                const std::string fill = b.labelInside ? "#ffffff" : "#222222";
                const std::string ty = num(by + barHeight - 2.5);
                body += "<text class=\"slot\" x=\"" + num(b.labelX) + "\" y=\"" + ty +
                        "\" font-size=\"10\" font-weight=\"bold\" fill=\"" + fill + "\">" + std::to_string(b.slot) +
                        "</text>";
                if (b.timingSeconds)
                    body += "<text class=\"timing\" x=\"" + num(b.labelX + textWidth(std::to_string(b.slot)) + 3) +
                            "\" y=\"" + ty + "\" font-size=\"10\" fill=\"" + fill + "\">" +
                            std::to_string(b.timingSeconds) + " mp</text>";
                body += "</g>\n";
            }
            y += rowHeight;
        }
        body += "<text class=\"day\" x=\"8\" y=\"" + num(dayTop + rowPadding + 11) + "\" font-size=\"13\">" +
                xmlEscaped(dayWord(day, true)) + "</text>\n";
        body += "<line x1=\"0\" y1=\"" + num(y + dayGap / 2.0) + "\" x2=\"" + num(width) + "\" y2=\"" +
                num(y + dayGap / 2.0) + "\" stroke=\"#bbbbbb\"/>\n";
        y += dayGap;
    }
    const int bottom = y;
    const int height = bottom + 24;

    std::string grid;
    // Runs to 24 inclusive, so that the right edge gets its line and its 24:00 label too.
    for (int h = 0; h <= 24; ++h) {
        const std::string x = num(left + h * hourWidth);
        grid += "<line x1=\"" + x + "\" y1=\"" + num(top - 4) + "\" x2=\"" + x + "\" y2=\"" + num(bottom) +
                "\" stroke=\"" + (h % 6 == 0 ? "#999999" : "#d0d0d0") + "\" stroke-width=\"" +
                (h % 6 == 0 ? "1" : "0.5") + "\"/>\n";
        if (h % 2 == 0)
            for (int ly : {top - 8, bottom + 14})
                grid += "<text class=\"hour\" x=\"" + x + "\" y=\"" + num(ly) +
                        "\" font-size=\"10\" text-anchor=\"middle\" fill=\"#555\">" + clockText(h * 3600, false) +
                        "</text>\n";
    }

    std::string legend;
    // Room for three entries is kept even when one output is shown, so a lone entry starts at 980
    // - 270 = 710 as well.
    int lx = left + chartWidth - 3 * 90;
    for (int k = 1; k <= 3; ++k) {
        if (one && k != output)
            continue;
        legend += "<rect x=\"" + num(lx) + "\" y=\"12\" width=\"12\" height=\"12\" rx=\"2\" fill=\"" +
                  std::string(fills[k - 1]) + "\"/>";
        legend += "<text x=\"" + num(lx + 16) + "\" y=\"22\" font-size=\"12\">" + std::to_string(k) +
                  ". kimenet</text>\n";
        lx += 90;
    }

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(width) + "\" height=\"" + num(height) +
           "\" viewBox=\"0 0 " + num(width) + " " + num(height) + "\" font-family=\"sans-serif\">\n";
    svg += "<title>Heti kapcsolási rend</title>\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + num(width) + "\" height=\"" + num(height) + "\" fill=\"#ffffff\"/>\n";
    svg += "<text x=\"8\" y=\"22\" font-size=\"15\" font-weight=\"bold\">Heti kapcsolási rend</text>\n";
    svg += legend + bands + grid + body + "</svg>\n";
    return svg;
}
