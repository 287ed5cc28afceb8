/*
 * Checks how a label reacts to focus, keys and clicks on behalf of the input line it is linked to.
 * Each test first calls build(), which fills the dialog and leaves the focus on the button, so the
 * linked line starts unfocused. The tests then move the focus or send an event, and read back the
 * label's cells or the focus state.
 */
#include "control_fixture.h"

namespace {

class LabelTest : public ControlTest {
protected:
    void build()
    {
        makeDialog();
        line = add(new TInputLine(TRect(12, 2, 30, 3), 20));
        // Needs line to exist already, since the label takes it as its link.
        label = add(new TLabel(TRect(1, 2, 11, 3), "~N~ame:", line));
        button = add(new TButton(TRect(1, 5, 11, 7), "~G~o", cmOK, bfNormal));
        other = add(new TInputLine(TRect(12, 8, 30, 9), 20));
        open();
        button->focus();
    }

    TInputLine *line = nullptr;
    TLabel *label = nullptr;
    TButton *button = nullptr;
    TInputLine *other = nullptr;
};

TEST_F(LabelTest, LightWhileItsLinkIsFocused)
{
    build();
    EXPECT_EQ(rowOf(label, 0), padded(" Name:", 10));
    EXPECT_FALSE(label->light);
    EXPECT_EQ(attrAt(label, 0, 0), attr::labelNormal);
    EXPECT_EQ(attrAt(label, 1, 0), attr::labelShortcut);
    EXPECT_EQ(attrAt(label, 2, 0), attr::labelNormal);

    line->focus();
    EXPECT_TRUE(label->light);
    EXPECT_EQ(attrAt(label, 2, 0), attr::labelLight);
    EXPECT_EQ(attrAt(label, 9, 0), attr::labelLight);
    // The hot letter keeps one colour, lit or not.
    EXPECT_EQ(attrAt(label, 1, 0), attr::labelShortcut);

    other->focus();
    EXPECT_FALSE(label->light);
    EXPECT_EQ(attrAt(label, 2, 0), attr::labelNormal);

    // Static, so it outlasts this test unless reset below; it is set before the focus change,
    // whose redraw then shows the marker in column 0.
    TView::showMarkers = True;
    line->focus();
    EXPECT_EQ(chAt(label, 0, 0), 0xAF);
    TView::showMarkers = False;
}

struct LabelKeyCase {
    const char *name;
    ushort key;
    bool fromInputLine;
    bool focusesLink;
};

// By name: a byte dump would read the padding, which nothing initialises.
void PrintTo(const LabelKeyCase &c, std::ostream *os) { *os << c.name; }

class LabelKey : public LabelTest, public ::testing::WithParamInterface<LabelKeyCase> {};

TEST_P(LabelKey, HotLetterFocusesTheLink)
{
    const LabelKeyCase &c = GetParam();
    build();
    // A focused input line takes a plain 'n' as text, so the label never gets it; the button
    // leaves it unused for the label's post-process turn. Alt+N works from either.
    if (c.fromInputLine)
        other->focus();
    sendKey(c.key);
    EXPECT_EQ(bool(line->state & sfFocused), c.focusesLink);
}

INSTANTIATE_TEST_SUITE_P(Keys, LabelKey,
                         ::testing::Values(LabelKeyCase{"altFromButton", kbAltN, false, true},
                                           LabelKeyCase{"altFromInputLine", kbAltN, true, true},
                                           LabelKeyCase{"plainPostProcess", 'n', false, true},
                                           LabelKeyCase{"plainTypedIntoLine", 'n', true, false},
                                           LabelKeyCase{"otherLetter", kbAltM, false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LabelTest, ClickFocusesTheLink)
{
    build();
    TEvent e = sendMouseDown(label, {3, 0});
    EXPECT_EQ(e.what, evNothing);
    EXPECT_TRUE(line->state & sfFocused);
}

TEST_F(LabelTest, HiddenLabelStillWorksUnselectableLinkDoesNot)
{
    build();
    label->hide();
    sendKey(kbAltN);
    EXPECT_TRUE(line->state & sfFocused);

    // The first Alt+N moved the focus to the line; moving it back lets the last check show that
    // the second one does not.
    button->focus();
    line->options &= ~ofSelectable;
    TEvent e = sendKey(kbAltN);
    EXPECT_EQ(e.what, evNothing);   // consumed all the same
    EXPECT_TRUE(button->state & sfFocused);
}

} // namespace
