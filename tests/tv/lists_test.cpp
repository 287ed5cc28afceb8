#include "broadcast_probe.h"
#include "headless_app.h"

#include <tvision/collections.h>
#include <tvision/lists.h>
#include <tvision/scrollbar.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// newStr copies of texts, as a list box shows them: what the three
// collections below share.
template <class Base> class StringItems : public Base {
public:
    StringItems(ccIndex limit, ccIndex delta) : TNSCollection(limit, delta), Base(limit, delta) {}

protected:
    // Called by the final class, whose compare() a sorted insert needs.
    void add(const std::vector<std::string> &texts)
    {
        for (const std::string &t : texts)
            this->insert(newStr(t.c_str()));
    }

private:
    void freeItem(void *item) override { delete[] static_cast<char *>(item); }
    void *readItem(ipstream &) override { return nullptr; }
    void writeItem(void *, opstream &) override {}
};

// A plain collection.
class Strings : public StringItems<TCollection> {
public:
    Strings(const std::vector<std::string> &texts, bool *destroyed = nullptr)
        : TNSCollection(10, 10), StringItems(10, 10), destroyed_(destroyed)
    {
        add(texts);
    }
    ~Strings() { if (destroyed_) *destroyed_ = true; }

private:
    bool *destroyed_;
};

// Sorted by bytes, case-sensitive, like a string collection.
class SortedStrings : public StringItems<TSortedCollection> {
public:
    explicit SortedStrings(const std::vector<std::string> &texts) : TNSCollection(10, 10), StringItems(10, 10)
    {
        add(texts);
    }

private:
    int compare(void *a, void *b) override { return std::strcmp(static_cast<char *>(a), static_cast<char *>(b)); }
};

// Equal only to the very same item, "less" otherwise: every search ends at count.
class IdentityStrings : public StringItems<TSortedCollection> {
public:
    explicit IdentityStrings(const std::vector<std::string> &texts) : TNSCollection(50, 1), StringItems(50, 1)
    {
        add(texts);
    }

private:
    int compare(void *a, void *b) override { return a == b ? 0 : -1; }
};

std::vector<std::string> numbered(int n)
{
    std::vector<std::string> v;
    char buf[16];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "Item %02d", i);
        v.push_back(buf);
    }
    return v;
}

// Something else in the dialog that can take the focus.
class Other : public TView {
public:
    explicit Other(const TRect &r) : TView(r) { options |= ofSelectable; }
};

// Colours in a gray dialog (colour palette).
const uchar cNormal = 0x30, cFocused = 0x2F, cSelected = 0x3E, cDivider = 0x31;

// A gray dialog at screen (0, 1): the list covers screen columns 1..30, rows
// 3..12 (30 x 10), its bar is screen column 31.
class ListTest : public HeadlessApp {
protected:
    void TearDown() override
    {
        if (dialog)
            TObject::destroy(dialog);
        if (collection)
            TObject::destroy(collection);
        HeadlessApp::TearDown();
    }

    template <class Box, class Coll>
    Box *build(Coll *c, ushort cols = 1)
    {
        dialog = new TDialog(TRect(0, 0, 40, 15), "Lists");
        probe = new BroadcastProbe;
        dialog->insert(probe);
        vbar = new TScrollBar(TRect(31, 2, 32, 12));
        dialog->insert(vbar);
        Box *box = new Box(TRect(1, 2, 31, 12), cols, vbar);
        if (c)
            box->newList(c);
        collection = c;
        dialog->insert(box);
        other = new Other(TRect(1, 13, 10, 14));
        dialog->insert(other);
        dialog->selectNext(False);
        TProgram::deskTop->insert(dialog);
        list = box;
        return box;
    }

    TListBox *buildBox(int n, ushort cols = 1) { return build<TListBox>(new Strings(numbered(n)), cols); }

    // A double click as the queue passes it on: a click, then a flagged one.
    void doubleClick(TPoint where)
    {
        drv->click(where);
        drv->mouse(evMouseDown, where, mbLeftButton, meDoubleClick).mouse(evMouseUp, where, mbLeftButton);
    }

    ushort run()
    {
        drv->key(kbEsc);
        // The dialog runs from its own place on the desktop.
        return TProgram::deskTop->execView(dialog);
    }

    static int row(int i) { return 3 + i; }

    TDialog *dialog = nullptr;
    TObject *collection = nullptr;
    BroadcastProbe *probe = nullptr;
    TScrollBar *vbar = nullptr;
    TListBox *list = nullptr;
    Other *other = nullptr;
};

TEST_F(ListTest, DrawsFocusedActiveAndInactiveStates)
{
    buildBox(50);
    ASSERT_TRUE(list->getState(sfSelected | sfActive | sfFocused));
    EXPECT_EQ(screenText(1, row(0), 9), " Item 00 ");
    EXPECT_EQ(screenText(1, row(9), 9), " Item 09 ");
    for (int x = 1; x <= 30; ++x) {
        EXPECT_EQ(screenAttr(x, row(0)), cFocused) << x;
        EXPECT_EQ(screenAttr(x, row(1)), cNormal) << x;
    }
    // One column: text runs to the view's edge, no divider.
    EXPECT_NE(screenChar(30, row(0)), 0xB3);
    EXPECT_EQ(screenChar(31, row(0)), 0x1E);   // the bar's arrow

    other->select();
    EXPECT_FALSE(list->getState(sfSelected));
    EXPECT_EQ(screenAttr(1, row(0)), cSelected);
    EXPECT_EQ(screenAttr(1, row(1)), cNormal);
}

TEST_F(ListTest, EmptyListShowsEmptyMark)
{
    build<TListBox, Strings>(new Strings({}));
    EXPECT_EQ(list->range, 0);
    EXPECT_EQ(screenText(1, row(0), 10), " <empty>  ");
    EXPECT_EQ(screenAttr(2, row(0)), cNormal);
    EXPECT_EQ(screenAttr(1, row(0)), cNormal);   // nothing focused
    TEvent e = THeadlessDriver::keyEvent(' ');
    list->handleEvent(e);
    EXPECT_EQ(e.what, evKeyDown);   // Space selects nothing in an empty list
    EXPECT_EQ(probe->count(cmListItemSelected), 0);
}

TEST_F(ListTest, TwoColumnsShareTheWidthWithADivider)
{
    buildBox(50, 2);
    // Column width 30 / 2 + 1 = 16: divider at 15, second column from 16.
    EXPECT_EQ(screenText(1, row(2), 16), " Item 02       \xB3");
    EXPECT_EQ(screenAttr(1 + 15, row(2)), cDivider);
    EXPECT_EQ(screenText(1 + 16, row(2), 9), " Item 12 ");
    // Right moves a whole column.
    TEvent e = THeadlessDriver::keyEvent(kbRight);
    list->handleEvent(e);
    EXPECT_EQ(e.what, evNothing);
    EXPECT_EQ(list->focused, 10);
    EXPECT_EQ(screenAttr(1 + 16, row(0)), cFocused);
}

TEST_F(ListTest, KeysMoveTheFocusWithinTheRange)
{
    buildBox(50);
    struct Case {
        const char *name;
        short top, focused;
        ushort key;
        short expFocused, expTop;
        bool consumed;
    };
    const Case cases[] = {
        {"Down", 0, 0, kbDown, 1, 0, true},
        {"Up at the top", 0, 0, kbUp, 0, 0, true},
        {"Ctrl-E", 0, 5, kbCtrlE, 4, 0, true},
        {"Ctrl-X", 0, 5, kbCtrlX, 6, 0, true},
        {"Down off the bottom row", 0, 9, kbDown, 10, 1, true},
        {"PgDn", 0, 0, kbPgDn, 10, 1, true},
        {"Ctrl-C", 0, 0, kbCtrlC, 10, 1, true},
        {"PgUp", 16, 25, kbPgUp, 15, 15, true},
        {"PgUp near the top", 0, 4, kbPgUp, 0, 0, true},
        {"PgDn near the end", 40, 45, kbPgDn, 49, 40, true},
        {"Home", 21, 25, kbHome, 21, 21, true},
        {"End", 21, 25, kbEnd, 30, 21, true},
        {"Ctrl-PgDn", 0, 3, kbCtrlPgDn, 49, 40, true},
        {"Ctrl-PgUp", 40, 49, kbCtrlPgUp, 0, 0, true},
        {"Down at the end", 40, 49, kbDown, 49, 40, true},
        {"Left, one column", 0, 5, kbLeft, 5, 0, false},
        {"Right, one column", 0, 5, kbRight, 5, 0, false},
        {"Enter", 0, 5, kbEnter, 5, 0, false},
        {"Tab", 0, 5, kbTab, 5, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list->topItem = c.top;
        list->focused = c.focused;
        TEvent e = THeadlessDriver::keyEvent(c.key);
        list->handleEvent(e);
        EXPECT_EQ(e.what == evNothing, c.consumed);
        EXPECT_EQ(list->focused, c.expFocused);
        EXPECT_EQ(list->topItem, c.expTop);
        if (c.consumed) {
            EXPECT_EQ(vbar->value, c.expFocused);
        }
    }
    // The drawing follows topItem and focused.
    list->drawView();
    EXPECT_EQ(screenText(1, row(0), 9), " Item 00 ");
    EXPECT_EQ(screenAttr(1, row(0)), cNormal);
    EXPECT_EQ(screenAttr(1, row(5)), cFocused);
}

TEST_F(ListTest, SpaceSelectsTheFocusedItem)
{
    buildBox(50);
    list->focusItem(7);
    TEvent e = THeadlessDriver::keyEvent(' ');
    list->handleEvent(e);
    EXPECT_EQ(e.what, evNothing);
    EXPECT_EQ(list->focused, 7);
    EXPECT_EQ(probe->count(cmListItemSelected, list), 1);
}

TEST_F(ListTest, MouseFocusesAndDoubleClickSelects)
{
    buildBox(50);
    list->focusItem(20);   // top 11
    other->select();
    int checks = 0;
    auto expect = [&](const char *name, short focused, int selections) {
        drv->then([this, &checks, name, focused, selections] {
            EXPECT_EQ(list->focused, focused) << name;
            EXPECT_EQ(probe->count(cmListItemSelected, list), selections) << name;
            ++checks;
        });
    };
    // The first click focuses the list and acts on it too.
    drv->click({5, row(3)});
    expect("click", 14, 0);
    drv->then([this] { EXPECT_TRUE(list->getState(sfSelected)); });
    drv->mouse(evMouseDown, {5, row(1)}, mbLeftButton);
    drv->mouse(evMouseMove, {5, row(6)}, mbLeftButton, meMouseMoved);
    drv->mouse(evMouseUp, {5, row(6)}, mbLeftButton);
    expect("dragged", 17, 0);
    doubleClick({5, row(5)});
    expect("double click", 16, 1);
    run();
    EXPECT_EQ(checks, 3);
}

TEST_F(ListTest, ClickBelowTheLastItemFocusesTheLastAndDoubleClickThereSelectsNothing)
{
    buildBox(5);
    doubleClick({5, row(8)});
    run();
    EXPECT_EQ(list->focused, 4);
    EXPECT_EQ(probe->count(cmListItemSelected), 0);
}

TEST_F(ListTest, ScrollBarAndListFollowEachOther)
{
    buildBox(50);
    EXPECT_EQ(vbar->maxVal, 49);
    EXPECT_EQ(vbar->pgStep, 9);
    EXPECT_EQ(vbar->arStep, 1);

    vbar->setValue(30);
    EXPECT_EQ(list->focused, 30);
    EXPECT_EQ(list->topItem, 21);
    EXPECT_EQ(screenText(1, row(9), 9), " Item 30 ");
    EXPECT_EQ(screenAttr(1, row(9)), cFocused);

    // A click on the bar's down arrow selects the list and moves it.
    other->select();
    drv->click({31, row(9)});
    run();
    EXPECT_TRUE(list->getState(sfSelected));
    EXPECT_EQ(list->focused, 31);

    list->setRange(10);   // focused beyond: back to 0
    EXPECT_EQ(list->focused, 0);
    EXPECT_EQ(vbar->maxVal, 9);
}

TEST_F(ListTest, BarsShowOnlyWhileTheListIsActive)
{
    buildBox(50);
    EXPECT_TRUE(vbar->getState(sfVisible));
    TWindow *front = new TWindow(TRect(50, 2, 70, 10), "Front", wnNoNumber);
    TProgram::deskTop->insert(front);
    EXPECT_FALSE(dialog->getState(sfActive));
    EXPECT_FALSE(vbar->getState(sfVisible));
    dialog->select();
    EXPECT_TRUE(vbar->getState(sfVisible));
    EXPECT_EQ(screenChar(31, row(0)), 0x1E);
    TObject::destroy(front);
}

TEST_F(ListTest, ListBoxDataIsTheCollectionAndTheFocusedIndex)
{
    bool firstGone = false, secondGone = false;
    Strings *first = new Strings(numbered(50), &firstGone);
    TListBox *box = build<TListBox>(first);
    box->focusItem(12);
    EXPECT_EQ(box->dataSize(), sizeof(TListBoxRec));
    TListBoxRec rec{};
    box->getData(&rec);
    EXPECT_EQ(rec.items, first);
    EXPECT_EQ(rec.selection, 12);
    EXPECT_EQ(box->list(), first);

    // Handing over the same collection keeps it.
    box->newList(first);
    EXPECT_FALSE(firstGone);
    EXPECT_EQ(box->focused, 0);

    // setData replaces (and destroys) the previous collection, focus unclamped.
    Strings *second = new Strings({"one", "two", "three"}, &secondGone);
    TListBoxRec in{second, 2};
    box->setData(&in);
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(box->list(), second);
    EXPECT_EQ(box->range, 3);
    EXPECT_EQ(box->focused, 2);
    EXPECT_EQ(screenText(1, row(2), 7), " three ");
    collection = second;

    // Destroying the box leaves the collection to its owner.
    TObject::destroy(dialog);
    dialog = nullptr;
    EXPECT_FALSE(secondGone);
    // The flag is this test's local: the collection goes before it does.
    TObject::destroy(second);
    collection = nullptr;
    EXPECT_TRUE(secondGone);
}

TEST_F(ListTest, GetTextCutsAtMaxLen)
{
    TListBox *box = build<TListBox>(new Strings({"abcdefgh"}));
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    box->getText(buf, 0, 4);
    EXPECT_STREQ(buf, "abcd");
    box->getText(buf, 5, 4);   // no such item
    EXPECT_STREQ(buf, "");
}

// Incremental search.

class SortedListTest : public ListTest {
protected:
    TSortedListBox *sorted = nullptr;

    // Types one key into the list; returns whether it was consumed.
    bool typeKey(TEvent e)
    {
        sorted->handleEvent(e);
        return e.what == evNothing;
    }
    bool typeChar(char c) { return typeKey(THeadlessDriver::keyEvent(uchar(c))); }
};

TEST_F(SortedListTest, NeverEqualCollectionNeverMovesAndPassesNonLetters)
{
    sorted = build<TSortedListBox>(new IdentityStrings(numbered(50)));
    sorted->focusItem(3);
    struct Case {
        const char *name;
        TEvent key;
        bool consumed;
    };
    const Case cases[] = {
        {"letter", THeadlessDriver::keyEvent('b'), true},
        {"capital", THeadlessDriver::keyEvent('I'), true},
        {"digit", THeadlessDriver::keyEvent('5'), false},
        {"dot", THeadlessDriver::keyEvent('.'), false},
        {"punctuation", THeadlessDriver::keyEvent('-'), false},
        {"code page byte", THeadlessDriver::keyEvent(0xA0), false},
        {"backspace", THeadlessDriver::keyEvent(kbBack), false},
        {"enter", THeadlessDriver::keyEvent(kbEnter), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(typeKey(c.key), c.consumed);
        EXPECT_EQ(sorted->focused, 3);
        // The cursor stays at the start of the focused line: nothing typed counts.
        EXPECT_EQ(cursorPos(), (TPoint{2, row(3)}));
        EXPECT_EQ(cursorShape(), csNormal);
    }
}

TEST_F(SortedListTest, TypedPrefixFocusesTheFirstMatchAndBackspaceShortensIt)
{
    sorted = build<TSortedListBox>(
        new SortedStrings({"apple", "apricot", "banana", "blueberry", "cherry", "file.txt", "filter"}));
    ASSERT_EQ(sorted->focused, 0);
    EXPECT_EQ(cursorPos(), (TPoint{2, row(0)}));

    EXPECT_TRUE(typeChar('b'));
    EXPECT_EQ(sorted->focused, 2);
    EXPECT_EQ(cursorPos(), (TPoint{3, row(2)}));
    EXPECT_TRUE(typeChar('l'));
    EXPECT_EQ(sorted->focused, 3);
    EXPECT_EQ(cursorPos(), (TPoint{4, row(3)}));
    // No item starts "blx": the focus and the prefix stay, the letter is eaten.
    EXPECT_TRUE(typeChar('x'));
    EXPECT_EQ(sorted->focused, 3);
    EXPECT_EQ(cursorPos(), (TPoint{4, row(3)}));
    EXPECT_FALSE(typeChar('7'));
    // Backspace: "b" finds banana again, then the empty prefix the first item.
    EXPECT_TRUE(typeKey(THeadlessDriver::keyEvent(kbBack)));
    EXPECT_EQ(sorted->focused, 2);
    EXPECT_EQ(cursorPos(), (TPoint{3, row(2)}));
    EXPECT_TRUE(typeKey(THeadlessDriver::keyEvent(kbBack)));
    EXPECT_EQ(sorted->focused, 0);
    EXPECT_EQ(cursorPos(), (TPoint{2, row(0)}));
    EXPECT_FALSE(typeKey(THeadlessDriver::keyEvent(kbBack)));

    // Search order is case-sensitive, the check is not: "B" sorts before everything.
    EXPECT_TRUE(typeChar('B'));
    EXPECT_EQ(sorted->focused, 0);
    // Upper case still matches when the search lands on the item.
    EXPECT_TRUE(typeChar('a'));
    EXPECT_TRUE(typeChar('P'));
    EXPECT_EQ(sorted->focused, 0);
    EXPECT_EQ(cursorPos(), (TPoint{4, row(0)}));
}

TEST_F(SortedListTest, DotJumpsToTheDotOfTheFocusedItem)
{
    sorted = build<TSortedListBox>(new SortedStrings({"apple", "file.txt", "filter"}));
    EXPECT_TRUE(typeChar('f'));
    EXPECT_TRUE(typeChar('i'));
    EXPECT_EQ(sorted->focused, 1);
    EXPECT_TRUE(typeChar('.'));
    EXPECT_EQ(sorted->focused, 1);
    EXPECT_EQ(cursorPos(), (TPoint{2 + 5, row(1)}));
    EXPECT_TRUE(typeChar('t'));
    EXPECT_EQ(cursorPos(), (TPoint{2 + 6, row(1)}));
}

TEST_F(SortedListTest, MovingTheFocusOrLosingItForgetsThePrefix)
{
    sorted = build<TSortedListBox>(new SortedStrings({"apple", "banana", "blueberry", "cherry"}));
    EXPECT_TRUE(typeChar('b'));
    EXPECT_EQ(sorted->focused, 1);
    EXPECT_TRUE(typeKey(THeadlessDriver::keyEvent(kbDown)));
    EXPECT_EQ(cursorPos(), (TPoint{2, row(2)}));
    EXPECT_TRUE(typeChar('c'));   // "c", not "bc"
    EXPECT_EQ(sorted->focused, 3);

    EXPECT_TRUE(typeChar('h'));
    message(dialog, evBroadcast, cmReleasedFocus, other);
    EXPECT_TRUE(typeChar('a'));   // "a", not "cha"
    EXPECT_EQ(sorted->focused, 0);
}

TEST_F(SortedListTest, InAModalDialogLettersStayInTheListAndEnterReachesTheDialog)
{
    sorted = build<TSortedListBox>(new IdentityStrings(numbered(50)));
    drv->type("ab5");
    drv->key(kbDown);
    drv->key(kbEnter);   // cmDefault with no default button: nothing happens
    drv->then([this] {
        EXPECT_EQ(sorted->focused, 1);
    });
    EXPECT_EQ(run(), cmCancel);
}

} // namespace
