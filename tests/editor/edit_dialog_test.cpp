// The edit dialog through the headless driver: its screen at opening, the
// buttons of every mode, the time and timing checks with their messages and
// focus, restoring, discarding and confirming.
#include "edit_fixture.h"

#include "data/captions.h"
#include "commands/formcmds.h"
#include "platform/dos_clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

using namespace rec;

namespace {

// These three pointers serve both as the texts searched for on the screen and as tags in the case
// tables. Code below compares a case's pointer with hourMessage by address, so the tables must
// hold these very constants and not a second copy of the literal.
const char *const hourMessage = "Óra értéke nem megfelelő";
const char *const minuteMessage = "Perc értéke nem megfelelő";
const char *const secondsMessage = "Másodperc értéke nem megfelelő";

// Gives the clock in the layout the time fields use after a day button press: the hour padded to
// two characters, the minute to two digits, so five past nine is " 9:05".
std::string clockText()
{
    const dos::time t = dos::now().t;
    char b[8];
    // The two remainders bound the hour to 0..23 and the minute to 0..59, so the result is five
    // characters and its NUL, which fits the eight bytes.
    std::snprintf(b, sizeof b, "%2d:%02d", t.ti_hour % 24, t.ti_min % 60);
    return b;
}

// Focus a control of the running dialog, as a click or its label would. The
// reference is to the control's global, which only the running dialog fills.
template <class V> void focusOn(THeadlessDriver &d, V *const &v)
{
    // The step runs later, inside edit(), so the pointer must be read then and not now. The
    // argument has to be a variable that still exists at that time; a temporary pointer would
    // leave the lambda with a dangling reference.
    d.then([&v] { v->focus(); });
}

// The record as it stands, the next time the program waits.
void snapshot(THeadlessDriver &d, std::vector<Record> &into)
{
    // The vector is captured by reference and filled while edit() runs, so it must outlive that
    // call. Snapshots land in it in the order they were queued.
    d.then([&into] {
        Record r;
        // Copies the bytes out, because EditData goes on changing with the steps that follow.
        std::memcpy(r.data(), EditData, recordLength);
        into.push_back(r);
    });
}

// The dialog as it opens, row by row: only the rows of the days, the times,
// the repetition and the switches tell one record from another.
std::vector<std::string> openingRows(const char *days, const char *times, const char *repeat, const char *switches)
{
    // Gives 21 rows, numbered from 0 as the dialog coordinates are: the arguments land in row 3
    // (days), row 6 (times), row 11 (repetition) and row 15 (switches). Row 8 stays blank here, so
    // these rows fit records whose timing field is hidden.
    return {
        "╔═══════════════════════ Szerkesztés ═══════════════════════╗",
        "║────────┤Bekapcsolás├────────┬───────┤Kikapcsolás├──────── ║",
        "║  Bekapcsolási nap:          │   Kikapcsolási nap:         ║",
        days,
        "║        ▀▀▀▀▀▀▀▀▀▀▀▀         │         ▀▀▀▀▀▀▀▀▀▀▀▀        ║",
        "║  Bekapcsolási idô:          │   Kikapcsolási idô:         ║",
        times,
        "║─────────────────────────────┴─────────────────────────────║",
        "║                                                           ║",
        "║───────────────────────────────────────────────────────────║",
        "║                         Ismétlés                          ║",
        repeat,
        "║          ▀▀▀▀▀▀▀▀▀▀▀                   ▀▀▀▀▀▀▀▀▀▀         ║",
        "║───────────────────────────────────────────────────────────║",
        "║                     Program kapcsolók                     ║",
        switches,
        "║               ▀▀▀▀                ▀▀▀▀                ▀▀▀▀║",
        "║───────────────────────────────────────────────────────────║",
        "║     Rendben   ▄         Eredeti   ▄          Vissza   ▄   ║",
        "║    ▀▀▀▀▀▀▀▀▀▀▀▀        ▀▀▀▀▀▀▀▀▀▀▀▀        ▀▀▀▀▀▀▀▀▀▀▀▀   ║",
        "╚═══════════════════════════════════════════════════════════╝",
    };
}

void expectRows(const std::vector<std::string> &rows, const std::vector<std::string> &want)
{
    // A failure here leaves this helper but not the test that called it. It protects the loop
    // below from indexing past the end of a shorter screen.
    ASSERT_EQ(rows.size(), want.size());
    for (std::size_t y = 0; y < want.size(); ++y)
        EXPECT_EQ(rows[y], want[y]) << "row " << y;
}

// Like the other tests here, this queues its whole script first and then calls edit(), which runs
// the dialog until the script closes it. What the steps read is stored in locals, and the
// expectations come after edit() has returned.
TEST_F(EditTest, OpeningAnEmptySlotCellByCell)
{
    const std::vector<std::string> want = openingRows(
        "║           Üres    ▄         │            Üres    ▄        ║",
        "║            0:00             │            0:00             ║",
        "║ Tipusa:   -------  ▄           Száma:   ------  ▄         ║",
        "║  1. Kapcsoló: -- ▄   2. Kapcsoló: -- ▄   3. Kapcsoló: -- ▄║");
    std::vector<std::string> rows;
    std::vector<uchar> attrs;
    // The flags start at the value that fails the test, so a step that never ran cannot pass for a
    // success. Tests that expect false start their flags at true for the same reason.
    bool focusOnBenap = false, timesLocked = false, timingHidden = false, repeatShown = false;
    drv->then([&] {
        rows = dialogRows();
        // Frame, title and static text black on gray (the dialog's palette);
        // the focused day button, another button, a time field; the label
        // shortcut red, the label of the focused button lit.
        for (TPoint p : {TPoint{0, 0}, {26, 0}, {5, 1}, {12, 3}, {41, 3}, {13, 6}, {3, 2}, {34, 2}, {4, 2}, {35, 2}})
            attrs.push_back(dialogAttr(p.x, p.y));
        focusOnBenap = focused() == benap;
        // Locked means shown but not selectable: on an empty slot the time fields keep their place
        // and text, yet the focus cannot enter them.
        timesLocked = !selectable(beido) && !selectable(kiido) && visible(beido) && visible(kiido);
        timingHidden = !visible(idozit) && !visible(ltext1) && !visible(stext1) && !selectable(idozit);
        repeatShown = visible(stext2) && visible(ismettip) && visible(ltext2) && visible(ismetszam) && visible(ltext3);
    });
    // The closing key has to be queued before edit(), since nothing after that call runs until the
    // dialog has ended.
    drv->key(kbEsc);
    edit(blankSlot(1));

    expectRows(rows, want);
    // In the order of the points above: the high digit is the background, the low one the text.
    // 0x2F is white on green for the focused button, 0x20 black on green for the other, 0x1F white
    // on blue for the time field. The shortcut letters are 0x74, red on gray; the lit label is
    // 0x7F and the unlit one 0x70.
    EXPECT_EQ(attrs, (std::vector<uchar>{0x70, 0x70, 0x70, 0x2F, 0x20, 0x1F, 0x74, 0x74, 0x7F, 0x70}));
    EXPECT_TRUE(focusOnBenap);
    EXPECT_TRUE(timesLocked);
    EXPECT_TRUE(timingHidden);
    EXPECT_TRUE(repeatShown);
}

// The counterpart of the empty slot: with a real day the time fields can be selected. The two
// moments differ, 8:30 and 17:45, so the timing field stays hidden here too.
TEST_F(EditTest, OpeningSlotThreeOfTheExamplesCellByCell)
{
    const std::vector<std::string> want = openingRows(
        "║          Hétfő    ▄         │           Hétfő    ▄        ║",
        "║            8:30             │           17:45             ║",
        "║ Tipusa:   Naponta  ▄           Száma:   3-szor  ▄         ║",
        "║  1. Kapcsoló: Be ▄   2. Kapcsoló: Ki ▄   3. Kapcsoló: Be ▄║");
    std::vector<std::string> rows;
    bool focusOnBenap = false, timesOpen = false, timingHidden = false;
    drv->then([&] {
        rows = dialogRows();
        focusOnBenap = focused() == benap;
        timesOpen = selectable(beido) && selectable(kiido);
        timingHidden = !visible(idozit);
    });
    drv->key(kbEsc);
    edit(example3());

    expectRows(rows, want);
    EXPECT_TRUE(focusOnBenap);
    EXPECT_TRUE(timesOpen);
    EXPECT_TRUE(timingHidden);
    EXPECT_EQ(editData(), example3());   // opening changes nothing
}

TEST_F(EditTest, OpeningShowsTheRowsAndCaptionsTheRecordAsks)
{
    Record timed = example20();   // Friday 12:00, timing 30 seconds
    Record timedHundred = example20();
    // Changes only the byte the field is filled from. The text carries a leading blank, as " 30"
    // does, so 100 would need four characters and is cut to \" 10\".
    timedHundred[stimer] = 100;
    struct {
        const char *name;
        Record r;
        const char *count;
        bool repeatRow, timingRow;
        const char *timing;
    } cases[] = {
        {"weekly, every week", example12(), "Mindig", true, false, " 0"},
        {"no repetition", example45(), "-------", true, false, " 0"},
        {"every day", example7(), "-------", false, false, " 0"},
        {"equal moments: the timing row", timed, "2-szer", true, true, " 30"},
        {"a timing of 100 shows three characters", timedHundred, "2-szer", true, true, " 10"},
    };
    // A fresh dialog is run per case, and the locals are declared inside the loop so that no
    // result carries over from the case before.
    for (auto &c : cases) {
        std::string count, timing;
        bool repeatRow = false, timingRow = false, timingSelectable = false;
        drv->then([&] {
            count = title(ismetszam);
            timing = text(idozit);
            repeatRow = visible(ismettip) && visible(stext2);
            timingRow = visible(idozit) && visible(ltext1) && visible(stext1);
            timingSelectable = selectable(idozit);
        });
        drv->key(kbEsc);
        edit(c.r);
        EXPECT_EQ(count, c.count) << c.name;
        EXPECT_EQ(repeatRow, c.repeatRow) << c.name;
        EXPECT_EQ(timingRow, c.timingRow) << c.name;
        // Compared with the same flag as the row: the timing field may take the focus exactly when
        // its row is visible, otherwise Tab could land on a hidden field.
        EXPECT_EQ(timingSelectable, c.timingRow) << c.name;
        EXPECT_EQ(timing, c.timing) << c.name;
    }
}

// The day codes run from 0 for Sunday to 6 for Saturday, then 7 for "Mindig" and 8 for "Üres".
// Starting at 0, nine presses visit the other eight codes and return to Sunday.
TEST_F(EditTest, TheSwitchOnDayButtonStepsThroughTheWeekAndSetsBothTimesToNow)
{
    Record r = program(2, 0, 3, 4, 2, 5, 6, 1, 2, 3);
    std::vector<std::string> days, offDays;
    std::vector<Record> records;
    std::vector<std::string> onTexts, offTexts;
    std::vector<bool> timingRows, timesOpen;
    // The clock is read before and after the run because the minute may turn while the dialog is
    // up; a field may show either reading.
    const std::string before = clockText();
    for (int i = 0; i < 9; ++i) {
        // Space reaches the switch-on day button because the dialog opens with the focus there and
        // nothing in this loop moves it.
        drv->key(' ');
        drv->then([&] {
            days.push_back(title(benap));
            offDays.push_back(title(kinap));
            onTexts.push_back(text(beido));
            offTexts.push_back(text(kiido));
            timingRows.push_back(visible(idozit));
            timesOpen.push_back(selectable(beido));
        });
        snapshot(*drv, records);
    }
    drv->key(kbEsc);
    edit(r);
    const std::string after = clockText();

    EXPECT_EQ(days, (std::vector<std::string>{"Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek", "Szombat", "Mindig",
                                              "Üres", "Vasárnap"}));
    EXPECT_EQ(offDays, (std::vector<std::string>{"Hétfő", "Kedd", "Szerda", "Csütörtök", "Péntek", "Szombat",
                                                 "Mindig", "Üres", "Vasárnap"}));
    ASSERT_EQ(records.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        const Record &x = records[i];
        // Press i leads to code i + 1, and the ninth wraps round: i = 8 gives 9 % 9 = 0, Sunday.
        EXPECT_EQ(x[sbenap], (i + 1) % 9) << i;
        if (i == 7) {   // "Üres": the times cannot be focused and stay as they are
            EXPECT_FALSE(timesOpen[i]);
            EXPECT_FALSE(timingRows[i]);
            // At "Üres" the caption of the switch-off day changes as well, but its byte does not:
            // it keeps the 7 that the press before had stored. Caption and record are therefore
            // checked apart.
            EXPECT_EQ(x[skinap], records[6][skinap]);
            continue;
        }
        EXPECT_EQ(x[skinap], x[sbenap]) << i;
        EXPECT_TRUE(onTexts[i] == before || onTexts[i] == after) << onTexts[i];
        EXPECT_EQ(offTexts[i], onTexts[i]) << i;
        EXPECT_EQ(x[skiora], x[sbeora]) << i;
        EXPECT_EQ(x[skiperc], x[sbeperc]) << i;
        EXPECT_TRUE(timingRows[i]) << i;
        EXPECT_TRUE(timesOpen[i]) << i;
    }
    // Ties the stored bytes to the text on the screen. For " 9:05" stoi reads 9, and from position
    // 3 it reads 5, so both sides are 905. The fixed position works because the hour is padded to
    // two characters.
    EXPECT_EQ(unsigned(records[0][sbeora]) * 100 + records[0][sbeperc],
              unsigned(std::stoi(onTexts[0])) * 100 + unsigned(std::stoi(onTexts[0].substr(3))));
}

// Commands are posted directly rather than through the keyboard, which reaches the handlers
// whatever control has the focus. An ignored command must leave the record equal to the one the
// dialog was opened with.
TEST_F(EditTest, EachModeIgnoresTheButtonsThatDoNotApply)
{
    const std::vector<ushort> all = {cmKinap, cmIsmet, cmIsmetNo, cmKapcs1, cmKapcs2, cmKapcs3};
    struct {
        const char *name;
        Record r;
        std::vector<ushort> ignored;
    } cases[] = {
        {"every day", example7(), {cmKinap, cmIsmet, cmIsmetNo}},
        {"empty slot", blankSlot(4), {cmKinap, cmIsmet, cmIsmetNo, cmKapcs1, cmKapcs2, cmKapcs3}},
    };
    for (auto &c : cases) {
        // One command per run, so that a changed record points to the command that changed it and
        // two toggles cannot cancel out.
        for (ushort cmd : c.ignored) {
            std::vector<Record> seen;
            postCommand(*drv, cmd);
            snapshot(*drv, seen);
            drv->key(kbEsc);
            edit(c.r);
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0], c.r) << c.name << " command " << cmd;
        }
    }
    // On "Mindig" the outputs still toggle, and the repeat type button
    // only hides the repeat row.
    std::vector<Record> seen;
    bool rowHidden = false;
    std::string output2;
    postCommand(*drv, cmKapcs2);
    postCommand(*drv, cmIsmet);
    drv->then([&] {
        rowHidden = !visible(ismettip);
        output2 = title(kapcs2);
    });
    snapshot(*drv, seen);
    drv->key(kbEsc);
    edit(example7());
    // The record of this example has just output 2 on, value 2, so one toggle leaves 0.
    EXPECT_EQ(seen[0][skapcs], 0);
    EXPECT_EQ(output2, "Ki");
    EXPECT_TRUE(rowHidden);
}

TEST_F(EditTest, TheSwitchOffDayStepsFromSaturdayToSundayAndChecksTheTimes)
{
    // Saturday 10:00 to Friday 10:00: one step makes it Saturday to Saturday,
    // equal moments, and the timing row appears; the next gives Sunday.
    std::vector<std::string> days;
    // Visibility is read after either step, because the row must also vanish again: Saturday 10:00
    // to Sunday 10:00 is no longer one moment.
    std::vector<bool> timing;
    for (int i = 0; i < 2; ++i) {
        postCommand(*drv, cmKinap);
        drv->then([&] {
            days.push_back(title(kinap));
            timing.push_back(visible(idozit));
        });
    }
    drv->key(kbEsc);
    edit(program(5, 6, 10, 0, 5, 10, 0, 0, 1, 0));
    // The switch-off day wraps from 6 straight to 0. Unlike the switch-on day it does not pass
    // through "Mindig" and "Üres" on the way.
    EXPECT_EQ(days, (std::vector<std::string>{"Szombat", "Vasárnap"}));
    EXPECT_EQ(timing, (std::vector<bool>{true, false}));
}

// The types step from none to daily to weekly and back to none, and daily is left out unless the
// program lasts less than 24 hours. The length is taken round the end of the week: Saturday 22:00
// to Sunday 02:00 is 4 hours, while Saturday 22:00 to Sunday 22:00 is a full 24 and gets weekly at
// once.
TEST_F(EditTest, TheRepeatTypeOffersDailyRepetitionOnlyWithinADay)
{
    struct {
        const char *name;
        Record r;
        std::vector<std::string> types;
        std::vector<std::string> counts;
    } cases[] = {
        {"Monday 08:00 to 17:00", program(1, 1, 8, 0, 1, 17, 0, 0, 1, 0),
         {"Naponta", "Hetente", " Nincs "}, {"1-szer", "1-szer", "------"}},
        {"Monday 08:00 to Wednesday 08:00", program(1, 1, 8, 0, 3, 8, 0, 0, 1, 0),
         {"Hetente", " Nincs ", "Hetente"}, {"1-szer", "------", "1-szer"}},
        {"daily x4 over a longer span keeps its count", program(1, 1, 8, 0, 3, 8, 0, 1, 4, 0),
         {"Hetente", " Nincs "}, {"4-szer", "------"}},
        {"Saturday 22:00 to Sunday 02:00 is less than a day", program(1, 6, 22, 0, 0, 2, 0, 0, 1, 0),
         {"Naponta"}, {"1-szer"}},
        {"Saturday 22:00 to Sunday 22:00 is not", program(1, 6, 22, 0, 0, 22, 0, 0, 1, 0),
         {"Hetente"}, {"1-szer"}},
    };
    for (auto &c : cases) {
        std::vector<std::string> types, counts;
        // The expected list also sets the number of presses, so a case is lengthened by adding to
        // types and counts together.
        for (size_t i = 0; i < c.types.size(); ++i) {
            postCommand(*drv, cmIsmet);
            drv->then([&] {
                types.push_back(title(ismettip));
                counts.push_back(title(ismetszam));
            });
        }
        std::vector<Record> seen;
        snapshot(*drv, seen);
        drv->key(kbEsc);
        edit(c.r);
        EXPECT_EQ(types, c.types) << c.name;
        EXPECT_EQ(counts, c.counts) << c.name;
        // The low two bits of this byte are the repeat type and the rest is the timing times 4.
        // Masking with ~3 removes the type, which may have changed, and compares the timing alone.
        EXPECT_EQ(seen[0][sismet] & ~3, c.r[sismet] & ~3) << c.name;   // timing bits stay
    }
}

// Daily counts run 1 to 6, weekly ones 1 to 3 and then "Mindig", and without repetition the button
// does nothing. The number of presses makes one full round for daily and weekly, so the byte ends
// at 1 in each of the three cases.
TEST_F(EditTest, TheRepeatCountStepsByType)
{
    struct {
        const char *name;
        Record r;
        int presses;
        std::vector<std::string> want;
    } cases[] = {
        {"daily", program(1, 1, 8, 0, 1, 9, 0, 1, 1, 0), 6,
         {"2-szer", "3-szor", "4-szer", "5-ször", "6-szor", "1-szer"}},
        {"weekly", program(1, 1, 8, 0, 1, 9, 0, 2, 1, 0), 4, {"2-szer", "3-szor", "Mindig", "1-szer"}},
        {"none", program(1, 1, 8, 0, 1, 9, 0, 0, 1, 0), 2, {"------", "------"}},
    };
    for (auto &c : cases) {
        std::vector<std::string> got;
        std::vector<Record> seen;
        for (int i = 0; i < c.presses; ++i) {
            postCommand(*drv, cmIsmetNo);
            drv->then([&] { got.push_back(title(ismetszam)); });
        }
        snapshot(*drv, seen);
        drv->key(kbEsc);
        edit(c.r);
        EXPECT_EQ(got, c.want) << c.name;
        EXPECT_EQ(seen[0][sismetno], 1) << c.name;
    }
}

// Outputs 1, 2 and 3 are the bits 1, 2 and 4. The record starts with 5; Space on the second gives
// 7, and the click on the third takes 4 away, leaving 3.
TEST_F(EditTest, TheOutputButtonsToggleTheirBitsWithSpaceAndWithAClick)
{
    std::vector<std::string> captions;
    std::vector<Record> seen;
    focusOn(*drv, kapcs2);
    drv->key(' ');
    drv->then([&] { captions.push_back(title(kapcs2)); });
    // A click on the third output's body: dialog column 56, row 15.
    drv->click({left + 56, top + 15});
    drv->then([&] { captions.push_back(title(kapcs3)); });
    snapshot(*drv, seen);
    drv->key(kbEsc);
    edit(example3());   // outputs 1 and 3
    EXPECT_EQ(captions, (std::vector<std::string>{"Be", "Ki"}));
    EXPECT_EQ(seen[0][skapcs], 3);
}

// Enter serves as a "next" key on the day and output buttons, and Space presses them. The
// unchanged record proves that neither Enter also counted as a press.
TEST_F(EditTest, EnterOnAButtonMovesOnWithoutPressingIt)
{
    std::vector<std::string> focus;
    std::vector<Record> seen;
    drv->key(kbEnter);   // on benap: to beido
    drv->then([&] { focus.push_back(focusedName()); });
    focusOn(*drv, kapcs1);
    drv->key(kbEnter);
    drv->then([&] { focus.push_back(focusedName()); });
    snapshot(*drv, seen);
    drv->key(kbEsc);
    edit(example3());
    EXPECT_EQ(focus, (std::vector<std::string>{"beido", "kapcs2"}));
    EXPECT_EQ(seen[0], example3());
}

// The path covers both kinds of control: Up and Down leave an input line, while Right moves on
// only from a button. The invalid 99:99 is there to show that leaving by an arrow runs no check; a
// message box would also swallow the keys that follow.
TEST_F(EditTest, ArrowsMoveTheFocusBothWaysWithoutACheck)
{
    std::vector<std::string> focus;
    bool message = true;
    drv->key(kbDown);    // benap -> beido
    drv->then([&] { focus.push_back(focusedName()); });
    drv->type("99:99");
    drv->key(kbUp);      // an input line leaves Up alone: back to benap, unchecked
    drv->then([&] {
        focus.push_back(focusedName());
        message = shows(hourMessage) || shows(minuteMessage);
    });
    drv->key(kbDown).key(kbDown);   // benap -> beido; the input line keeps Right
    drv->then([&] { focus.push_back(focusedName()); });
    drv->key(kbRight);   // kinap -> kiido
    drv->then([&] { focus.push_back(focusedName()); });
    focusOn(*drv, kapcs1);
    drv->key(kbLeft);
    drv->then([&] { focus.push_back(focusedName()); });
    drv->key(kbEsc);
    edit(example3());
    EXPECT_EQ(focus, (std::vector<std::string>{"beido", "benap", "kinap", "kiido", "ismetszam"}));
    EXPECT_FALSE(message);
}

// Enter in a time field runs the check. The minute is judged first, so 25:61 gives the minute's
// message alone, and a text without a colon or without digits after it counts as a bad minute.
// Reading is lenient otherwise: blanks, a plus sign and trailing letters are accepted.
TEST_F(EditTest, TimeChecksShowTheirMessageAndKeepTheFocus)
{
    struct {
        const char *name;
        bool offField;   // typed into kiido, else beido
        const char *typed;
        const char *message;   // null: accepted
    } cases[] = {
        {"hour 24", false, "24:00", hourMessage},
        {"minute 60", true, "12:60", minuteMessage},
        {"both out of range: the minute's message only", true, "25:61", minuteMessage},
        {"negative hour", false, "-1:30", hourMessage},
        {"no hour before the colon", true, ":30", hourMessage},
        {"no colon", false, "7", minuteMessage},
        {"no minutes", true, "7:", minuteMessage},
        {"empty", false, "", minuteMessage},
        {"23:59", true, "23:59", nullptr},
        {"blanks and a sign are read", false, " +7: 5x", nullptr},
    };
    for (auto &c : cases) {
        bool shown = false, otherShown = false, stayed = false, moved = false;
        std::string typedText;
        std::vector<Record> seen;
        // Both operands are variables of one type, so the conditional yields the variable itself
        // and the reference follows it. A plain pointer copy would hold the value from before the
        // dialog was built.
        TInputLine *const &field = c.offField ? kiido : beido;   // the globals themselves
        focusOn(*drv, field);
        // Ctrl-Y empties the line first, so the typed text stands alone whatever the field showed
        // at opening.
        drv->key(kbCtrlY).type(c.typed).key(kbEnter);
        if (c.message) {
            drv->then([&] {
                shown = shows(c.message);
                otherShown = shows(c.message == hourMessage ? minuteMessage : hourMessage);
            });
            // Queued only for refused texts. Without it the box would go on waiting; for an
            // accepted text the extra Enter would go to the next control instead.
            drv->key(kbEnter);   // the box's OK
        }
        drv->then([&] {
            stayed = focused() == field;
            moved = !stayed;
            typedText = text(field);
        });
        snapshot(*drv, seen);
        drv->key(kbEsc);
        edit(example3());
        if (c.message) {
            EXPECT_TRUE(shown) << c.name;
            EXPECT_FALSE(otherShown) << c.name;
            EXPECT_TRUE(stayed) << c.name;
            EXPECT_EQ(typedText, c.typed) << c.name;
            EXPECT_EQ(seen[0], example3()) << c.name;   // nothing stored
            // After a refused text adatbe ends at 0, after an accepted one at 1. It is read once
            // edit() has returned, so closing the dialog must leave it as it is.
            EXPECT_EQ(adatbe, 0) << c.name;
        } else {
            EXPECT_TRUE(moved) << c.name;
            EXPECT_EQ(adatbe, 1) << c.name;
        }
    }
}

// Enter in the switch-on field validates but does not store; Enter in the switch-off field stores
// both times. A script that needs the record changed must therefore pass through kiido last.
TEST_F(EditTest, TheSwitchOffFieldStoresBothTimesAndTheSwitchOnFieldRewritesIt)
{
    std::vector<Record> seen;
    std::vector<std::string> offTexts;
    focusOn(*drv, beido);
    drv->key(kbCtrlY).type("6:10").key(kbEnter);   // checked only: nothing stored
    snapshot(*drv, seen);
    focusOn(*drv, kiido);
    drv->key(kbCtrlY).type("7:5").key(kbEnter);   // stores 6:10 and 7:05
    snapshot(*drv, seen);
    drv->then([&] { offTexts.push_back(text(kiido)); });
    focusOn(*drv, beido);
    // The second pass through beido rewrites the other field from the stored time: the typed "7:5"
    // becomes " 7:05". Before this the field keeps the text as typed, although 7 and 5 are already
    // in the record.
    drv->key(kbEnter);
    drv->then([&] { offTexts.push_back(text(kiido)); });
    drv->key(kbEsc);
    edit(example3());

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], example3());
    EXPECT_EQ(seen[1][sbeora], 6);
    EXPECT_EQ(seen[1][sbeperc], 10);
    EXPECT_EQ(seen[1][skiora], 7);
    EXPECT_EQ(seen[1][skiperc], 5);
    EXPECT_EQ(offTexts, (std::vector<std::string>{"7:5", " 7:05"}));
}

// Tab differs from Enter here: it moves on without checking or storing, so a text such as 99:99
// can stay in the field. That is why "Rendben" has to check the fields itself.
TEST_F(EditTest, TabOutOfAnInvalidTimeShowsNothingAndStoresNothing)
{
    bool message = true;
    std::vector<Record> seen;
    std::string after;
    focusOn(*drv, kiido);
    drv->key(kbCtrlY).type("99:99").key(kbTab);
    drv->then([&] {
        message = shows(hourMessage) || shows(minuteMessage);
        after = focusedName();
    });
    snapshot(*drv, seen);
    drv->key(kbEsc);
    edit(example3());
    EXPECT_FALSE(message);
    EXPECT_EQ(after, "ismettip");   // the timing field is hidden and skipped
    EXPECT_EQ(seen[0], example3());
}

// "Rendben" stores the times and timing the fields show, however they were
// left (Tab runs no check), under the checks' rules; a rejected text keeps
// the dialog open with the focus in its field.
TEST_F(EditTest, RendbenStoresWhatTheFieldsShowOrKeepsTheDialogOpen)
{
    struct Case {
        const char *name;
        Record start;
        const char *on, *off, *timing;   // typed into the field, null: left alone
        ushort leave;                    // the key that leaves each field
        Record want;                     // when accepted
        const char *message;             // null: accepted
        const char *focusAfter;
    } cases[] = {
        {"both left with Tab", example3(), "12:00", "13:30", nullptr, kbTab, program(3, 1, 12, 0, 1, 13, 30, 1, 3, 5),
         nullptr, nullptr},
        {"switch-on left with Enter alone", example3(), "10:15", nullptr, nullptr, kbEnter,
         program(3, 1, 10, 15, 1, 17, 45, 1, 3, 5), nullptr, nullptr},
        {"the same values in other texts", example3(), "8:30", "17:45x", nullptr, kbTab, example3(), nullptr,
         nullptr},
        {"one moment: the timing row comes, its value as stored", example3(), "17:45", nullptr, nullptr, kbTab,
         program(3, 1, 17, 45, 1, 17, 45, 1, 3, 5), nullptr, nullptr},
        {"a timing typed", example20(), nullptr, nullptr, "45", kbTab, program(20, 5, 12, 0, 5, 12, 0, 45 * 4 + 2, 2, 1),
         nullptr, nullptr},
        {"hour 24 in the switch-on field", example3(), "24:00", "13:30", nullptr, kbTab, {}, hourMessage, "beido"},
        {"minute 60 in the switch-off field", example3(), "12:00", "12:60", nullptr, kbTab, {}, minuteMessage,
         "kiido"},
        {"timing 0", example20(), nullptr, nullptr, "0", kbTab, {}, secondsMessage, "idozit"},
        {"times that make a moment, with an empty timing", example3(), "9:00", "9:00", "", kbTab, {},
         secondsMessage, "idozit"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the list, so that a record stored by the previous case cannot make this one pass.
        fillEmptySlots();
        const int slot = c.start[sno];
        // The start record is put in the list as well, which lets a refused case show that its
        // slot is untouched. Slot numbers count from 1 and SerData from 0, hence the minus one.
        std::memcpy(SerData[slot - 1], c.start.data(), recordLength);
        // Holds the addresses of the globals, not their values: the controls do not exist yet when
        // this table is built, and the steps look them up once the dialog runs.
        const std::pair<const char *, TInputLine *const *> fields[] = {
            {c.on, &beido}, {c.off, &kiido}, {c.timing, &idozit}};
        for (const auto &[typed, field] : fields) {
            if (!typed)
                continue;
            // Enter in the switch-off field stores the two times typed just before; at 9:00 and
            // 9:00 on the same day they make one moment and the row appears. Cases that start from
            // example20 are at one moment already and skip this.
            if (field == &idozit && c.on) {
                // Shown only once the times make one moment.
                focusOn(*drv, kiido);
                drv->key(kbEnter);
            }
            focusOn(*drv, *field);
            drv->key(kbCtrlY).type(typed).key(c.leave);
        }
        drv->key(kbAltR);
        bool shown = false;
        std::string focusAfter;
        if (c.message) {
            drv->then([&] { shown = shows(c.message); });
            drv->key(kbEnter);   // the box's OK
            drv->then([&] { focusAfter = focusedName(); });
            // A refusal leaves the dialog open, so the script needs Esc to end it. An accepted
            // case has closed it with Alt-R, and a leftover Esc would fall into the next run.
            drv->key(kbEsc);
        }
        edit(c.start);
        const Record stored = Record(std::to_array(SerData[slot - 1]));
        if (c.message) {
            EXPECT_TRUE(shown);
            EXPECT_EQ(focusAfter, c.focusAfter);
            EXPECT_EQ(stored, c.start);
        } else {
            EXPECT_EQ(stored, c.want);
        }
    }

    // On "Üres" nothing is checked: a bad hour there does not hold the dialog
    // (a box would wait for a key the script does not have).
    Record empty = blankSlot(6);
    empty[sbeora] = 30;
    drv->key(kbEnter);   // the message of the check at opening
    drv->key(kbAltR);
    edit(empty);
    // The slot is stored with its controller bytes worked out anew, so the expected record must
    // have them derived in the same way before the two are compared.
    deriveControllerBytes(empty.data());
    EXPECT_EQ(Record(std::to_array(SerData[5])), empty);
}

// The seconds go into the upper six bits above the repeat type. With weekly, type 2, one second
// gives 1 * 4 + 2 = 6 and 59 give 238, which still fits the byte. A refused value leaves the old
// 30 seconds in place.
TEST_F(EditTest, TheTimingFieldTakesOneToFiftyNineSeconds)
{
    struct {
        const char *typed;
        int sismetWant;   // -1: rejected
    } cases[] = {
        {"0", -1}, {"60", -1}, {"", -1}, {"-5", -1}, {"1", 2 + 4}, {"59", 2 + 236}, {" 7", 2 + 28},
    };
    for (auto &c : cases) {
        bool shown = false, stayed = false;
        std::vector<Record> seen;
        // The field can take the focus from the start because example20 switches on and off at the
        // same moment.
        focusOn(*drv, idozit);
        drv->key(kbCtrlY).type(c.typed).key(kbEnter);
        if (c.sismetWant < 0) {
            drv->then([&] { shown = shows(secondsMessage); });
            drv->key(kbEnter);
        }
        drv->then([&] { stayed = focused() == idozit; });
        snapshot(*drv, seen);
        drv->key(kbEsc);
        edit(example20());   // weekly, timing 30
        if (c.sismetWant < 0) {
            EXPECT_TRUE(shown) << c.typed;
            EXPECT_TRUE(stayed) << c.typed;
            EXPECT_EQ(seen[0][sismet], example20()[sismet]) << c.typed;
        } else {
            EXPECT_FALSE(stayed) << c.typed;
            EXPECT_EQ(seen[0][sismet], c.sismetWant) << c.typed;
        }
    }
}

// The steps change the count, an output, the switch-off day and the stored times, then leave 1:23
// in the switch-on field without Enter. Restoring resets the record and the button captions, but
// that text stays, so screen and record differ until the field is checked or confirmed.
TEST_F(EditTest, RestoreBringsBackEveryByteButNotTheTypedTimes)
{
    std::vector<Record> seen;
    std::vector<std::string> captions;
    std::string onText;
    std::string afterEnter;
    postCommand(*drv, cmIsmetNo);
    postCommand(*drv, cmKapcs2);
    postCommand(*drv, cmKinap);
    focusOn(*drv, kiido);
    drv->key(kbCtrlY).type("9:00").key(kbEnter);
    focusOn(*drv, beido);
    drv->key(kbCtrlY).type("1:23");
    focusOn(*drv, editorig);
    // Enter does press this button, unlike the day and output buttons, where it just moves the
    // focus.
    drv->key(kbEnter);   // restores, and the focus moves on to "Vissza"
    drv->idle();
    drv->then([&] {
        captions = {title(benap), title(kinap), title(ismettip), title(ismetszam), title(kapcs1), title(kapcs2),
                    title(kapcs3)};
        onText = text(beido);
        afterEnter = focusedName();
    });
    snapshot(*drv, seen);
    drv->key(kbEsc);
    edit(example3());
    EXPECT_EQ(seen[0], example3());
    EXPECT_EQ(captions, (std::vector<std::string>{"Hétfő", "Hétfő", "Naponta", "3-szor", "Be", "Ki", "Be"}));
    EXPECT_EQ(onText, "1:23");
    EXPECT_EQ(afterEnter, "editcancel");
}

// Space leads from "Üres" to Sunday and unlocks the time fields. Restoring has to reset their
// selectable state along with the captions, or the user could type times into an empty slot.
TEST_F(EditTest, RestoreOfAnEmptySlotLocksTheTimesAgain)
{
    std::vector<std::string> captions;
    bool locked = false;
    drv->key(' ');   // Vasárnap, now
    postCommand(*drv, cmEditOrig);
    drv->then([&] {
        captions = {title(benap), title(kinap), title(kapcs1)};
        locked = !selectable(beido) && !selectable(kiido);
    });
    drv->key(kbEsc);
    edit(blankSlot(9));
    EXPECT_EQ(captions, (std::vector<std::string>{"Üres", "Üres", "--"}));
    EXPECT_TRUE(locked);
}

// Changes live in EditData until "Rendben" copies them to the list, so after either way of
// leaving, the slot in SerData must still be blank.
TEST_F(EditTest, EscapeAndBackDiscardOkWritesTheDerivedRecord)
{
    const Record r3 = example3();
    // Esc, and "Vissza" pressed with Space, after changes: nothing reaches the list.
    for (int way = 0; way < 2; ++way) {
        postCommand(*drv, cmKapcs2);
        postCommand(*drv, cmBenap);
        if (way == 0) {
            drv->key(kbEsc);
        } else {
            focusOn(*drv, editcancel);
            drv->key(' ');
        }
        edit(blankSlot(3));
        EXPECT_EQ(Record(std::to_array(SerData[2])), blankSlot(3)) << way;
    }

    // Slot 3 typed in from an empty slot: Monday 08:30 to 17:45, daily x3,
    // outputs 1 and 3, then "Rendben" with Enter.
    drv->key(' ').key(' ');   // Vasárnap, Hétfő
    // The order matters from here on. The times can be focused only once a day is set, and the
    // repeat type is pressed after them because daily is offered for a span under 24 hours: 8:30
    // to 17:45 is 9 hours 15 minutes. Two presses then take the count from 1 to 3, and outputs 1
    // and 3 add up to 5.
    focusOn(*drv, beido);
    drv->key(kbCtrlY).type(" 8:30").key(kbEnter);
    focusOn(*drv, kiido);
    drv->key(kbCtrlY).type("17:45").key(kbEnter);
    postCommand(*drv, cmIsmet);
    for (int i = 0; i < 2; ++i)
        postCommand(*drv, cmIsmetNo);
    postCommand(*drv, cmKapcs1);
    postCommand(*drv, cmKapcs3);
    focusOn(*drv, editok);
    drv->key(kbEnter);
    edit(blankSlot(3));

    EXPECT_EQ(editData(), r3);
    EXPECT_EQ(Record(std::to_array(SerData[2])), r3);
    char line[100];
    // Item 2 is slot 3, as the list counts from 0. This checks that the stored record also reads
    // correctly as a line of the list.
    list->listBox->getText(line, 2, sizeof line);
    EXPECT_EQ(utf8(line), " 3. Hétfő  8.30-tól     - Hétfő 17.45-ig    , 3 napig     ,1.[*] 2.[-] 3.[*]");
}

TEST_F(EditTest, ConfirmingUnchangedDerivesTheControllerBytesAfresh)
{
    Record stale = example45();
    stale[stimer] = 9;
    // An exclusive or with a nonzero value is sure to differ from the right check byte, whatever
    // that is, so the test cannot pass by leaving the byte alone.
    stale[scrc] ^= 0x55;
    postCommand(*drv, cmEditOk);
    edit(stale);
    EXPECT_EQ(Record(std::to_array(SerData[44])), example45());
}

// A dialog left at "Üres" has run no time check; the next opening on a
// stored program must not copy its switch-on time over its switch-off time.
TEST_F(EditTest, AnOpeningOnAStoredProgramNeverCopiesTheSwitchOnTime)
{
    // Seven steps from Monday, code 1, end at code 8, "Üres", and Esc leaves the dialog there.
    // This sets up the state that the next opening must not inherit.
    for (int i = 0; i < 7; ++i)
        postCommand(*drv, cmBenap);   // Kedd .. Üres
    drv->key(kbEsc);
    edit(example3());
    EXPECT_EQ(EditData[sbenap], 8);

    std::string offText;
    drv->then([&] { offText = text(kiido); });
    postCommand(*drv, cmEditOk);
    edit(example45());
    // The field must show the record's own switch-off time, and the stored slot must match the
    // example in every byte.
    EXPECT_EQ(offText, "16:00");
    EXPECT_EQ(Record(std::to_array(SerData[44])), example45());
    EXPECT_EQ(first_start, 0);

    // An empty slot's opening does copy: both times are its switch-on time.
    Record r = blankSlot(6);
    // Different hours, 5 and 9, make the copy visible: had it not taken place, the switch-off
    // field and its byte would still give 9.
    r[sbeora] = 5;
    r[skiora] = 9;
    std::vector<Record> seen;
    snapshot(*drv, seen);
    drv->then([&] { offText = text(kiido); });
    drv->key(kbEsc);
    edit(r);
    EXPECT_EQ(offText, " 5:00");
    EXPECT_EQ(seen[0][skiora], 5);
    EXPECT_EQ(first_start, 0);
}

// Bytes from a file or the controller that no caption table holds.
TEST_F(EditTest, OutOfRangeBytesOpenWithPlaceholdersAndStayUntilChanged)
{
    // Days 9 and 10 lie beyond the last day code, 8, and a daily count goes no higher than 6, so
    // these captions become question marks. The outputs have no such limit: 0xF5 ends in the bits
    // 101, so the first reads as on and the second as off, and the upper bits are kept.
    Record r = program(8, 9, 7, 0, 10, 8, 0, 1, 9, 0xF5);
    std::vector<std::string> captions;
    drv->then([&] { captions = {title(benap), title(kinap), title(ismetszam), title(kapcs1), title(kapcs2)}; });
    drv->key(kbEsc);
    edit(r);
    EXPECT_EQ(captions, (std::vector<std::string>{"????", "????", "??????", "Be", "Ki"}));
    EXPECT_EQ(editData(), r);

    // Confirmed unchanged, bytes 0-9 stay as they are.
    postCommand(*drv, cmEditOk);
    edit(r);
    EXPECT_TRUE(std::equal(r.begin(), r.begin() + 10, EditData));

    // The switch-on day button starts over at Sunday.
    std::string day;
    // A plain step modulo nine would turn day 9 into (9 + 1) % 9 = 1, Monday. A code past the
    // table must go to 0 instead.
    postCommand(*drv, cmBenap);
    drv->then([&] { day = title(benap); });
    drv->key(kbEsc);
    edit(r);
    EXPECT_EQ(day, "Vasárnap");
    EXPECT_EQ(EditData[sbenap], 0);
}

// The time check already runs during opening, so its box comes up before the dialog is drawn. The
// first step therefore sees the message and no dialog, and the first key must answer the box.
TEST_F(EditTest, AnOutOfRangeTimeIsReportedWhileOpeningBeforeTheDialogShows)
{
    bool message = false, dialogDrawn = true, timingShown = true;
    drv->then([&] {
        message = shows(hourMessage);
        dialogDrawn = shows("Bekapcsolás");
    });
    drv->key(kbEnter);
    // Both moments are equal, which would normally bring up the timing row, but the failed check
    // keeps it hidden.
    drv->then([&] { timingShown = visible(idozit); });
    drv->key(kbEsc);
    edit(program(2, 3, 30, 0, 3, 30, 0, 0, 1, 0));   // equal moments, hour 30
    EXPECT_TRUE(message);
    EXPECT_FALSE(dialogDrawn);
    EXPECT_FALSE(timingShown);
}

} // namespace
