/*
 * Puts radio button and check box clusters into a dialog, feeds them keys, mouse events and raw
 * data, and compares the drawn rows, colours, cursor and stored value with what is expected.
 * Dialogs are made in a fixed order: makeDialog(), then add() for each view, then open(), then
 * focus(), after which keys reach the focused view first. Radio clusters keep two states that the
 * tests tell apart: sel is the current item, value the chosen one. A returned event of evNothing
 * means that something consumed the key or click.
 */
#define Uses_TCheckBoxes
#include "control_fixture.h"

#include <cstring>

namespace {

// Makes sel and value public for the tests. In a radio cluster value is the index of the chosen
// item, so it can be compared directly with sel.
struct Radio : TRadioButtons {
    using TRadioButtons::TRadioButtons;
    using TCluster::sel;
    using TCluster::value;
};

// Here value is a bit mask instead of an index: bit i belongs to item i, so 3 means that both of
// two boxes are checked.
struct Checks : TCheckBoxes {
    using TCheckBoxes::TCheckBoxes;
    using TCluster::sel;
    using TCluster::value;
};

class ClusterTest : public ControlTest {
protected:
    // Seven items, three rows: columns of items 0-2, 3-5 and 6.
    void build()
    {
        makeDialog();
        // Delta and Zeta have no ~ marks and so no hot letter; the 'z' case of ClusterHot depends
        // on that.
        radio = add(new Radio(TRect(2, 2, 40, 5), items({"~A~lpha", "~B~eta", "~G~amma", "Delta", "~E~ps",
                                                         "Zeta", "~H~eta"})));
        ports = add(new Radio(TRect(2, 7, 13, 9), items({"COM 1", "COM 2", "COM 3", "COM 4"})));
        // Gives the tests somewhere else to put the focus when they need the radio cluster
        // unselected.
        button = add(new TButton(TRect(2, 11, 12, 13), "~Q~uit", cmOK, bfNormal));
        open();
        radio->focus();
    }

    // These stay null until build() runs, so a test that makes its own dialog must not use them.
    Radio *radio = nullptr;
    Radio *ports = nullptr;
    TButton *button = nullptr;
};

TEST_F(ClusterTest, DrawsItemsInColumnsWithTheChosenMarked)
{
    build();
    // Item 4 is in column 4 / 3 = 1 and row 4 % 3 = 1. Its column starts at 11, so the mark is at
    // 11 + 2 = 13 and the text at 11 + 5 = 16.
    ushort v = 4;
    radio->setData(&v);
    // Column starts: 0, then widest of the column ("Alpha", 5) + 6 = 11, then 11 + 5 + 6 = 22.
    EXPECT_EQ(rowOf(radio, 0), padded(" ( ) Alpha  ( ) Delta  ( ) Heta", 38));
    EXPECT_EQ(rowOf(radio, 1), padded(" ( ) Beta   (\x07) Eps", 38));
    EXPECT_EQ(rowOf(radio, 2), padded(" ( ) Gamma  ( ) Zeta", 38));
    // The current item's colour runs to the next column or the right edge.
    EXPECT_EQ(attrAt(radio, 10, 1), attr::clusterNormal);
    for (int x = 11; x < 38; ++x) {
        if (x != 16) {
            EXPECT_EQ(attrAt(radio, x, 1), attr::clusterSelected) << x;
        }
    }
    EXPECT_EQ(attrAt(radio, 16, 1), attr::clusterShortcut);   // the E of "~E~ps"
    EXPECT_EQ(attrAt(radio, 5, 0), attr::clusterShortcut);
    EXPECT_EQ(attrAt(radio, 6, 0), attr::clusterNormal);
    // The cursor sits on the mark.
    EXPECT_EQ(cursorPos(), at(radio, 13, 1));
    EXPECT_NE(cursorShape(), csHidden);

    // Unselected, the current item is drawn like the others.
    button->focus();
    EXPECT_EQ(attrAt(radio, 20, 1), attr::clusterNormal);
}

TEST_F(ClusterTest, ItemsBelowTheHeightAreNotDrawnButStayItems)
{
    build();
    // Two rows: COM 3 and COM 4 would start at column 11, the view's width.
    EXPECT_EQ(rowOf(ports, 0), " (\x07) COM 1 ");
    EXPECT_EQ(rowOf(ports, 1), " ( ) COM 2 ");
    // Item 3 is chosen though it has no visible cell: neither drawn row shows a mark, yet
    // getData() still returns 3.
    ushort v = 3;
    ports->setData(&v);
    EXPECT_EQ(rowOf(ports, 0), " ( ) COM 1 ");
    EXPECT_EQ(rowOf(ports, 1), " ( ) COM 2 ");
    ushort out = 0;
    ports->getData(&out);
    EXPECT_EQ(out, 3);

    ports->focus();
    EXPECT_EQ(cursorShape(), csHidden);   // the cursor would be outside
    // Down from item 3, the last, wraps to item 0, which brings the mark back into view; Up then
    // returns to the undrawn item 3.
    sendKey(kbDown);
    EXPECT_EQ(ports->value, 0u);
    EXPECT_EQ(rowOf(ports, 0), " (\x07) COM 1 ");
    sendKey(kbUp);
    EXPECT_EQ(ports->sel, 3);
}

TEST_F(ClusterTest, ClusterOfNoRowsCanBeFocusedAndStepped)
{
    makeDialog();
    // Top and bottom are both 2, so the height is zero and a sideways step of one column height
    // would not move at all. Down and Right together must still end on item 0, and Left must then
    // reach item 1.
    auto *none = add(new Radio(TRect(2, 2, 13, 2), items({"COM 1", "COM 2"})));
    add(new TButton(TRect(2, 5, 12, 7), "~Q~uit", cmOK, bfNormal));
    open();
    none->focus();
    EXPECT_TRUE(none->state & sfFocused);
    EXPECT_EQ(cursorShape(), csHidden);
    sendKey(kbDown);
    sendKey(kbRight);
    EXPECT_EQ(none->value, 0u);
    sendKey(kbLeft);
    EXPECT_EQ(none->value, 1u);
}

TEST_F(ClusterTest, MarkersShowTheCurrentItem)
{
    // A static flag shared by all views, set before the dialog is drawn and cleared at the end so
    // that later tests draw without markers. The EXPECT_ checks do not return early, so the reset
    // is reached even when one fails.
    TView::showMarkers = True;
    build();
    EXPECT_EQ(rowOf(radio, 0).substr(0, 12), "\xAF(\x07) Alpha\xAE ");
    EXPECT_EQ(rowOf(radio, 1).substr(0, 12), " ( ) Beta   ");
    TView::showMarkers = False;
}

struct MoveCase {
    const char *name;
    ushort key;
    int from;
    int to;
};

// By name: a byte dump would read the padding, which nothing initialises.
void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.name; }

class ClusterMove : public ClusterTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ClusterMove, ArrowsMoveAndChoose)
{
    const MoveCase &c = GetParam();
    build();
    ushort v = ushort(c.from);
    // For a radio cluster setData() moves sel along with value, so the key starts from c.from.
    radio->setData(&v);
    TEvent e = sendKey(c.key);
    EXPECT_EQ(e.what, evNothing);
    EXPECT_EQ(radio->sel, c.to);
    EXPECT_EQ(radio->value, uint32_t(c.to));
}

// With three rows, Right from 1 gives 1 + 3 = 4, while 4 + 3 = 7 is past the last item and goes to
// 0. Left from 1 goes one row up in the last column, to 6; from 2 the same rule would give 7,
// which is clamped to 6.
INSTANTIATE_TEST_SUITE_P(
    Keys, ClusterMove,
    ::testing::Values(MoveCase{"downWraps", kbDown, 6, 0}, MoveCase{"upWraps", kbUp, 0, 6},
                      MoveCase{"ctrlX", kbCtrlX, 2, 3}, MoveCase{"ctrlE", kbCtrlE, 3, 2},
                      MoveCase{"rightNextColumn", kbRight, 1, 4}, MoveCase{"rightPastEnd", kbRight, 4, 0},
                      MoveCase{"leftPrevColumn", kbLeft, 4, 1},
                      MoveCase{"leftFromFirstColumnRowUpInLast", kbLeft, 1, 6},
                      MoveCase{"leftFromFirstColumnClamped", kbLeft, 2, 6},
                      MoveCase{"leftFromItemZero", kbLeft, 0, 6}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ClusterTest, DisabledItemsAreSkippedAndDrawnDisabled)
{
    build();
    // The first argument is a mask of items, not an index: 1 << 1 touches Beta alone.
    radio->setButtonState(1u << 1, False);
    EXPECT_EQ(attrAt(radio, 6, 1), attr::clusterDisabled);
    sendKey(kbDown);
    EXPECT_EQ(radio->sel, 2);
    // Its hot letter is left alone, not consumed.
    EXPECT_NE(sendKey(kbAltB).what, evNothing);
    EXPECT_EQ(radio->sel, 2);

    // Nothing enabled: not selectable and deaf.
    radio->setButtonState(0xFFFFFFFFu, False);
    EXPECT_FALSE(radio->options & ofSelectable);
    EXPECT_NE(sendKey(kbDown).what, evNothing);
    // One enabled item is enough to make the cluster selectable again.
    radio->setButtonState(1u << 4, True);
    EXPECT_TRUE(radio->options & ofSelectable);
}

struct HotCase {
    const char *name;
    ushort key;
    bool clusterFocused;
    int expectSel;   // -1: unchanged and not consumed
};

// By name: a byte dump would read the padding, which nothing initialises.
void PrintTo(const HotCase &c, std::ostream *os) { *os << c.name; }

class ClusterHot : public ClusterTest, public ::testing::WithParamInterface<HotCase> {};

TEST_P(ClusterHot, HotLettersFocusAndChoose)
{
    const HotCase &c = GetParam();
    build();
    if (!c.clusterFocused)
        button->focus();
    TEvent e = sendKey(c.key);
    // Handled apart because -1 cast to uint32_t would be 4294967295 and match no value; item 0,
    // current since build(), must still be current.
    if (c.expectSel < 0) {
        EXPECT_NE(e.what, evNothing);
        EXPECT_EQ(radio->sel, 0);
        return;
    }
    EXPECT_EQ(e.what, evNothing);
    EXPECT_TRUE(radio->state & sfFocused);
    EXPECT_EQ(radio->sel, c.expectSel);
    EXPECT_EQ(radio->value, uint32_t(c.expectSel));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ClusterHot,
    ::testing::Values(HotCase{"altFromElsewhere", kbAltG, false, 2}, HotCase{"altWhenFocused", kbAltH, true, 6},
                      HotCase{"plainWhenFocused", 'e', true, 4},
                      HotCase{"plainPostProcessFromButton", 'g', false, 2},
                      HotCase{"letterOfNoItem", 'z', true, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ClusterTest, EnterAndTabAreLeftForTheDialog)
{
    build();
    // The cluster passes Enter on; the dialog turns it into cmDefault.
    EXPECT_EQ(sendKey(kbEnter).what, evNothing);
    TEvent posted = TestApp::takePosted();
    EXPECT_EQ(posted.what, evBroadcast);
    EXPECT_EQ(posted.message.command, cmDefault);
    // Tab goes to ports, the view added right after radio.
    sendKey(kbTab);
    EXPECT_TRUE(ports->state & sfFocused);
}

TEST_F(ClusterTest, ClickChoosesTheItemUnderTheMouse)
{
    build();
    button->focus();
    // The release is scripted before the press, because the cluster follows the mouse inside its
    // handling of the press until the button goes up. Column 13 lies in 11..21, the second column,
    // so row 2 is item 3 + 2 = 5.
    scriptMouse(evMouseUp, radio, {13, 2});
    TEvent e = sendMouseDown(radio, {13, 2});   // "Zeta", second column
    EXPECT_EQ(e.what, evNothing);
    EXPECT_TRUE(radio->state & sfFocused);
    EXPECT_EQ(radio->value, 5u);

    // Released over another item: the current item moves, nothing is chosen.
    scriptMouse(evMouseMove, radio, {2, 0});
    scriptMouse(evMouseUp, radio, {2, 0});
    sendMouseDown(radio, {2, 1});
    EXPECT_EQ(radio->sel, 1);
    EXPECT_EQ(radio->value, 5u);

    // Blank space after the last item hits nothing.
    scriptMouse(evMouseUp, radio, {30, 1});
    // Column 30 is in the third column, where row 1 would be item 6 + 1 = 7, one past the last.
    sendMouseDown(radio, {30, 1});
    EXPECT_EQ(radio->value, 5u);
}

TEST_F(ClusterTest, DataIsSixteenBitsAndHelpFollowsTheItem)
{
    build();
    EXPECT_EQ(radio->dataSize(), 2);
    // The 0xEE bytes are guards around a 16-bit 5, low byte first, at an odd offset. The later
    // getData() writes 6 to bytes 2 and 3, and byte 4 must survive.
    unsigned char rec[5] = {0xEE, 0x05, 0x00, 0xEE, 0xEE};
    radio->setData(rec + 1);   // records are unpadded: any alignment
    EXPECT_EQ(radio->sel, 5);
    sendKey(kbDown);
    radio->getData(rec + 2);
    EXPECT_EQ(rec[2], 6);
    EXPECT_EQ(rec[3], 0);
    EXPECT_EQ(rec[4], 0xEE);

    EXPECT_EQ(radio->getHelpCtx(), hcNoContext);
    // A set context is a base to which the current item is added, 100 + 6; hcNoContext is returned
    // as it is.
    radio->helpCtx = 100;
    EXPECT_EQ(radio->getHelpCtx(), 106);
}

TEST_F(ClusterTest, CheckBoxesToggleBits)
{
    makeDialog();
    auto *boxes = add(new Checks(TRect(2, 2, 20, 4), items({"~O~ne", "~T~wo"})));
    open();
    boxes->focus();
    // Space toggles bit 0 and Down moves without toggling, so the second Space adds bit 1: 1 + 2 =
    // 3. The letter t then clears bit 1 again and leaves 1.
    sendKey(' ');
    sendKey(kbDown);
    sendKey(' ');
    EXPECT_EQ(boxes->value, 3u);
    EXPECT_EQ(rowOf(boxes, 0).substr(0, 8), " [X] One");
    sendKey('t');   // plain hot letter toggles too
    EXPECT_EQ(boxes->value, 1u);
    EXPECT_EQ(rowOf(boxes, 1).substr(0, 8), " [ ] Two");
    ushort out = 0;
    boxes->getData(&out);
    EXPECT_EQ(out, 1);
}

} // namespace
