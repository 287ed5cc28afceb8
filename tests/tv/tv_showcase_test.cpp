// The showcase's dialogs, built by the same code the showcase program runs,
// driven modally on the headless terminal with scripted keys and mouse, and
// checked cell by cell against what the framework is known to do.
#define Uses_TApplication
#define Uses_TDeskTop
#include <tvision/tv.h>

#include "e2e/tv_showcase_dialogs.h"
#include "headless_app.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace showcase;

namespace {

// Colour attributes of a gray dialog.
namespace attr {
const uchar frameActive = 0x7F, staticText = 0x70, labelNormal = 0x70, labelLight = 0x7F, labelShortcut = 0x7E;
const uchar buttonNormal = 0x20, buttonDefault = 0x2B, buttonSelected = 0x2F, buttonShortcut = 0x2E,
            buttonShadow = 0x70;
const uchar clusterNormal = 0x30, clusterSelected = 0x3F;
const uchar inputNormal = 0x1F, inputSelection = 0x2F, inputArrow = 0x1A;
const uchar listNormal = 0x30, listFocused = 0x2F, listSelected = 0x3E, scrollBar = 0x13;
} // namespace attr

const uchar radioMark = 0x07, thumb = 0xFE, upArrow = 0x1E, downArrow = 0x1F, trough = 0xB1;

// The shared headless application, with the showcase's message-box titles.
class Showcase : public HeadlessApp {
protected:
    void SetUp() override
    {
        HeadlessApp::SetUp();
        installMessageTexts();
    }

    void TearDown() override
    {
        MsgBoxText::errorText = "Error";
        MsgBoxText::confirmText = "Confirm";
        HeadlessApp::TearDown();
    }

    // Runs f when the modal loop next waits, i.e. after everything scripted before it.
    void check(std::function<void()> f)
    {
        drv->then([this, f] {
            ++checks;
            f();
        });
    }

    ushort exec(TView *d) { return TProgram::deskTop->execView(d); }

    // Raw screen bytes (code page 852) and attributes, from a view's local point.
    std::string text(TView *v, int x, int y, int n)
    {
        TPoint p = v->makeGlobal({x, y});
        return drv->bytes(p.y, p.x, n);
    }
    std::string row(TView *v, int y) { return text(v, 0, y, v->size.x); }
    uchar ch(TView *v, int x, int y)
    {
        TPoint p = v->makeGlobal({x, y});
        return drv->ch(p.x, p.y);
    }
    uchar at(TView *v, int x, int y)
    {
        TPoint p = v->makeGlobal({x, y});
        return drv->attr(p.x, p.y);
    }
    // True when every cell of the run has attribute a.
    bool allAttr(TView *v, int x, int y, int n, uchar a)
    {
        for (int i = 0; i < n; ++i)
            if (at(v, x + i, y) != a)
                return false;
        return true;
    }
    bool screenShows(const std::string &s)
    {
        for (int y = 0; y < 25; ++y) {
            std::string r;
            for (int x = 0; x < 80; ++x)
                r += char(drv->ch(x, y));
            if (r.find(s) != std::string::npos)
                return true;
        }
        return false;
    }
    // Where the cursor shows, or (-1, -1) while it is hidden.
    TPoint cursor()
    {
        if (drv->cursorShape() == csHidden)
            return {-1, -1};
        return drv->cursorPos();
    }
    static TPoint pt(int x, int y) { return {x, y}; }

    // Where a view's local point will be on the screen once the dialog holding
    // it runs: an unowned dialog is inserted into the desktop by execView and
    // centred there if it asks to be.
    static TPoint onScreen(TView *v, int x, int y)
    {
        TPoint p = {x, y};
        TView *top = v;
        for (; top->owner; top = top->owner)
            p += top->origin;
        if (top == TProgram::application)
            return p;
        TView *desk = TProgram::deskTop;
        TPoint o = top->origin;
        if (top->options & ofCenterX)
            o.x = (desk->size.x - top->size.x) / 2;
        if (top->options & ofCenterY)
            o.y = (desk->size.y - top->size.y) / 2;
        return p + o + desk->origin;
    }
    void mouse(ushort what, TView *v, int x, int y, uchar buttons = mbLeftButton)
    {
        drv->mouse(what, onScreen(v, x, y), buttons);
    }
    void click(TView *v, int x, int y)
    {
        mouse(evMouseDown, v, x, y);
        mouse(evMouseUp, v, x, y);
    }

    // The n-th subview of type T in insertion order.
    template <class T> static T *nth(TGroup *g, int n)
    {
        std::vector<TView *> views;
        TView *p = g->first();
        if (p)
            do {
                views.insert(views.begin(), p);
                p = p->next;
            } while (p != g->first());
        for (TView *v : views)
            if (T *t = dynamic_cast<T *>(v))
                if (n-- == 0)
                    return t;
        return nullptr;
    }

    int checks = 0;
};

// ---------------------------------------------------------------------------
// Settings: three radio clusters with labels, OK (default) and Vissza.

class SettingsDialog : public Showcase {
protected:
    void SetUp() override
    {
        Showcase::SetUp();
        d = makeSettingsDialog();
        speed = nth<TRadioButtons>(d, 0);
        port = nth<TRadioButtons>(d, 1);
        format = nth<TRadioButtons>(d, 2);
        speedLabel = nth<TLabel>(d, 0);
        portLabel = nth<TLabel>(d, 1);
        formatLabel = nth<TLabel>(d, 2);
        ok = nth<TButton>(d, 0);
        back = nth<TButton>(d, 1);
        ASSERT_TRUE(speed && port && format && speedLabel && portLabel && formatLabel && ok && back);
        ASSERT_EQ(d->dataSize(), ushort(sizeof(Settings)));
    }
    void TearDown() override
    {
        TObject::destroy(d);
        Showcase::TearDown();
    }

    ushort run(Settings &s)
    {
        d->setData(&s);
        ushort r = exec(d);
        d->getData(&s);
        return r;
    }

    // The row (0-based) of a cluster showing the radio mark, or -1.
    int markedRow(TView *cluster)
    {
        int found = -1;
        for (int y = 0; y < cluster->size.y; ++y)
            if (ch(cluster, 2, y) == radioMark) {
                EXPECT_EQ(found, -1) << "two marks";
                found = y;
            }
        return found;
    }

    TDialog *d = nullptr;
    TRadioButtons *speed, *port, *format;
    TLabel *speedLabel, *portLabel, *formatLabel;
    TButton *ok, *back;
};

TEST_F(SettingsDialog, OpensCentredWithTheSpeedClusterFocusedAndTabWalksInsertionOrder)
{
    Settings s = {3, 1, 3};
    check([&] {
        // 59 x 12 centred on the 80 x 23 desktop, no icons: the frame is plain.
        EXPECT_EQ(d->origin.x, 10);
        EXPECT_EQ(d->origin.y, 5);
        EXPECT_EQ(ch(d, 0, 0), 0xC9);
        EXPECT_EQ(text(d, 1, 0, 4), "\xCD\xCD\xCD\xCD");   // no close icon
        EXPECT_EQ(text(d, 22, 0, 14), std::string(" ") + settingsTitle + " ");
        EXPECT_EQ(at(d, 23, 0), attr::frameActive);
        EXPECT_TRUE(speed->getState(sfFocused));
        // The focused cluster's label is lit: text in the light colour, the
        // hot letter in the shortcut colour; the other labels are normal.
        EXPECT_EQ(row(speedLabel, 0), " Sebess\x82g ");
        EXPECT_EQ(at(speedLabel, 1, 0), attr::labelShortcut);
        EXPECT_TRUE(allAttr(speedLabel, 2, 0, 7, attr::labelLight));
        EXPECT_TRUE(allAttr(portLabel, 2, 0, 5, attr::labelNormal));
        EXPECT_EQ(at(portLabel, 1, 0), attr::labelShortcut);
        // The cursor sits on the mark of the current item.
        EXPECT_EQ(cursor(), speed->makeGlobal({2, 3}));
    });
    const TView *order[] = {port, format, ok, back, speed};
    for (const TView *v : order) {
        drv->key(kbTab);
        check([&, v] { EXPECT_EQ(d->current, v); });
    }
    const TView *reverse[] = {back, ok, format, port, speed};
    for (const TView *v : reverse) {
        drv->key(kbShiftTab, kbShift);
        check([&, v] { EXPECT_EQ(d->current, v); });
    }
    drv->key(kbEsc);
    EXPECT_EQ(run(s), cmCancel);
    EXPECT_EQ(checks, 11);
}

TEST_F(SettingsDialog, HotLettersFocusThroughTheLabelsAndPressTheButtons)
{
    enum { none = -1, toSpeed, toPort, toFormat };
    struct Case {
        const char *name;
        std::function<void(THeadlessDriver &)> keys;
        int focused;     // the cluster focused afterwards; none: the dialog ended
        ushort ending;
    };
    const Case cases[] = {
        {"Alt-P", [](THeadlessDriver &t) { t.key(kbAltP); }, toPort, cmCancel},
        {"Alt-F", [](THeadlessDriver &t) { t.key(kbAltF); }, toFormat, cmCancel},
        {"Alt-F then Alt-S", [](THeadlessDriver &t) { t.key(kbAltF).key(kbAltS); }, toSpeed, cmCancel},
        // A plain letter reaches the labels in post-process: no cluster item has it.
        {"plain f", [](THeadlessDriver &t) { t.type("f"); }, toFormat, cmCancel},
        {"plain p", [](THeadlessDriver &t) { t.type("p"); }, toPort, cmCancel},
        {"Alt-O", [](THeadlessDriver &t) { t.key(kbAltO); }, none, cmOK},
        {"plain o", [](THeadlessDriver &t) { t.type("o"); }, none, cmOK},
        {"Alt-V", [](THeadlessDriver &t) { t.key(kbAltV); }, none, cmCancel},
        {"Enter presses the default", [](THeadlessDriver &t) { t.key(kbEnter); }, none, cmOK},
        {"Shift-Tab to Vissza, Enter", [](THeadlessDriver &t) { t.key(kbShiftTab, kbShift).key(kbEnter); }, none,
         cmCancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TObject::destroy(d);
        d = makeSettingsDialog();
        TView *clusters[] = {nth<TRadioButtons>(d, 0), nth<TRadioButtons>(d, 1), nth<TRadioButtons>(d, 2)};
        c.keys(*drv);
        if (c.focused != none) {
            TView *want = clusters[c.focused];
            check([&, want] {
                EXPECT_EQ(d->current, want);
                EXPECT_TRUE(want->getState(sfFocused));
            });
            drv->key(kbEsc);
        }
        Settings s = {3, 1, 3};
        EXPECT_EQ(run(s), c.ending);
        // Keys that only move the focus or press a button leave the values alone.
        EXPECT_EQ(s.speed, 3);
        EXPECT_EQ(s.port, 1);
        EXPECT_EQ(s.format, 3);
    }
}

TEST_F(SettingsDialog, ArrowKeysChooseWrapAndStepIntoTheHiddenPortRows)
{
    Settings s = {3, 1, 3};
    check([&] {
        EXPECT_EQ(markedRow(speed), 3);
        EXPECT_EQ(markedRow(port), 1);
        EXPECT_EQ(markedRow(format), 3);
        // The focused cluster's current item is lit from its column to the edge.
        EXPECT_TRUE(allAttr(speed, 0, 3, speed->size.x, attr::clusterSelected));
        EXPECT_TRUE(allAttr(speed, 0, 2, speed->size.x, attr::clusterNormal));
        EXPECT_TRUE(allAttr(port, 0, 1, port->size.x, attr::clusterNormal));
        EXPECT_EQ(row(speed, 3), " (\x07) 4800 ");
        // Only two ports fit in the two rows; the rows below the cluster are
        // the dialog's blank interior.
        EXPECT_EQ(row(port, 0), " ( ) COM 1 ");
        EXPECT_EQ(row(port, 1), " (\x07) COM 2 ");
        EXPECT_EQ(text(port, 0, 2, port->size.x), std::string(std::size_t(port->size.x), ' '));
        EXPECT_FALSE(screenShows("COM 3"));
        EXPECT_FALSE(screenShows("COM 4"));
    });
    drv->key(kbDown);
    check([&] { EXPECT_EQ(markedRow(speed), 4); });
    drv->key(kbDown);   // wraps to the first
    check([&] {
        EXPECT_EQ(markedRow(speed), 0);
        EXPECT_EQ(row(speed, 0), " (\x07)  600 ");
        EXPECT_EQ(cursor(), speed->makeGlobal({2, 0}));
    });
    drv->key(kbUp);   // and back
    check([&] { EXPECT_EQ(markedRow(speed), 4); });

    // The port cluster: Down steps onto "COM 3", which is not drawn; nothing
    // shows the choice and the cursor, outside the view, is hidden.
    drv->key(kbAltP).key(kbDown);
    check([&] {
        EXPECT_EQ(markedRow(port), -1);
        EXPECT_TRUE(allAttr(port, 0, 0, port->size.x, attr::clusterNormal));
        EXPECT_TRUE(allAttr(port, 0, 1, port->size.x, attr::clusterNormal));
        EXPECT_EQ(cursor(), pt(-1, -1));
        EXPECT_FALSE(screenShows("COM 3"));
    });
    drv->key(kbDown);   // COM 4
    check([&] { EXPECT_EQ(markedRow(port), -1); });
    drv->key(kbDown);   // wraps to COM 1
    check([&] {
        EXPECT_EQ(markedRow(port), 0);
        EXPECT_EQ(cursor(), port->makeGlobal({2, 0}));
    });
    drv->key(kbRight);   // one column on: COM 3 again
    check([&] { EXPECT_EQ(markedRow(port), -1); });
    drv->key(kbLeft);   // back to COM 1
    check([&] { EXPECT_EQ(markedRow(port), 0); });
    drv->key(kbLeft);   // from the first item to the last: COM 4
    check([&] { EXPECT_EQ(markedRow(port), -1); });

    // The format cluster is one column of six: Right past the end wraps to 0,
    // Left from 0 goes to the last.
    drv->key(kbAltF).key(kbRight);
    check([&] { EXPECT_EQ(markedRow(format), 0); });
    drv->key(kbLeft);
    check([&] {
        EXPECT_EQ(markedRow(format), 5);
        EXPECT_EQ(row(format, 5), std::string(" (\x07) ") + formatTexts[5]);
    });
    drv->key(kbEnter);
    EXPECT_EQ(run(s), cmOK);
    EXPECT_EQ(s.speed, 4);
    EXPECT_EQ(s.port, 3);
    EXPECT_EQ(s.format, 5);
    EXPECT_EQ(checks, 12);
}

TEST_F(SettingsDialog, MouseChoosesDrawnItemsOnly)
{
    Settings s = {3, 1, 3};
    click(format, 10, 4);   // on the text of the fifth format
    check([&] {
        EXPECT_EQ(d->current, format);
        EXPECT_EQ(markedRow(format), 4);
        EXPECT_TRUE(speedLabel->light == False && formatLabel->light == True);
    });
    // Below the two rows, where COM 3 would be in a taller cluster, is the
    // dialog's own area: nothing is chosen and the focus stays.
    click(port, 3, 2);
    check([&] {
        EXPECT_EQ(d->current, format);
        EXPECT_EQ(markedRow(port), 1);
    });
    // Right of "COM 1", up to the edge, is still that item's band.
    click(port, 10, 0);
    check([&] {
        EXPECT_EQ(d->current, port);
        EXPECT_EQ(markedRow(port), 0);
    });
    click(port, 3, 1);
    check([&] { EXPECT_EQ(markedRow(port), 1); });
    // A press on one item released on another chooses nothing.
    mouse(evMouseDown, speed, 3, 0);
    mouse(evMouseMove, speed, 3, 2);
    mouse(evMouseUp, speed, 3, 2);
    check([&] { EXPECT_EQ(markedRow(speed), 3); });
    // A click on a label focuses its cluster.
    click(formatLabel, 4, 0);
    check([&] { EXPECT_EQ(d->current, format); });
    click(speedLabel, 1, 0);
    check([&] {
        EXPECT_EQ(d->current, speed);
        EXPECT_EQ(markedRow(speed), 3);
    });
    click(ok, 4, 0);
    EXPECT_EQ(run(s), cmOK);
    EXPECT_EQ(s.speed, 3);
    EXPECT_EQ(s.port, 1);
    EXPECT_EQ(s.format, 4);
    EXPECT_EQ(checks, 7);
}

TEST_F(SettingsDialog, DataRecordIsThreeSixteenBitValues)
{
    struct Case {
        Settings in;
        int speedRow, portRow, formatRow;   // -1: not drawn
    };
    const Case cases[] = {
        {{4, 0, 0}, 4, 0, 0},
        {{3, 1, 3}, 3, 1, 3},
        {{0, 3, 5}, 0, -1, 5},   // a hidden port stays chosen
        {{2, 2, 1}, 2, -1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.speed << c.in.port << c.in.format);
        TDialog *dlg = makeSettingsDialog();
        Settings s = c.in;
        // The bytes as the program's record holds them.
        unsigned char raw[6];
        std::memcpy(raw, &s, sizeof raw);
        dlg->setData(raw);
        TRadioButtons *sp = nth<TRadioButtons>(dlg, 0), *po = nth<TRadioButtons>(dlg, 1),
                      *fo = nth<TRadioButtons>(dlg, 2);
        check([&] {
            EXPECT_EQ(markedRow(sp), c.speedRow);
            EXPECT_EQ(markedRow(po), c.portRow);
            EXPECT_EQ(markedRow(fo), c.formatRow);
        });
        drv->key(kbEnter);
        EXPECT_EQ(exec(dlg), cmOK);
        unsigned char out[8];
        std::memset(out, 0xEE, sizeof out);
        dlg->getData(out);
        EXPECT_EQ(std::memcmp(out, raw, 6), 0);
        EXPECT_EQ(out[6], 0xEE);   // exactly six bytes written
        TObject::destroy(dlg);
    }

    // Through executeDialog: Esc keeps the caller's record even after changes.
    Settings s = {3, 1, 3};
    drv->key(kbDown).key(kbAltF).key(kbUp).key(kbEsc);
    EXPECT_EQ(app->executeDialog(makeSettingsDialog(), &s), cmCancel);
    EXPECT_EQ(s.speed, 3);
    EXPECT_EQ(s.format, 3);
    drv->key(kbDown).key(kbAltF).key(kbUp).key(kbEnter);
    EXPECT_EQ(app->executeDialog(makeSettingsDialog(), &s), cmOK);
    EXPECT_EQ(s.speed, 4);
    EXPECT_EQ(s.port, 1);
    EXPECT_EQ(s.format, 2);
}

TEST_F(SettingsDialog, ButtonsShowDefaultFocusedAndPressedStates)
{
    Settings s = {3, 1, 3};
    check([&] {
        // OK (bfDefault) is the default while a cluster has the focus.
        EXPECT_EQ(row(ok, 0), "    OK   \xDC");
        EXPECT_EQ(at(ok, 0, 0), attr::buttonShadow);
        EXPECT_TRUE(allAttr(ok, 1, 0, 3, attr::buttonDefault));
        EXPECT_EQ(at(ok, 4, 0), attr::buttonShortcut);   // O
        EXPECT_EQ(at(ok, 5, 0), attr::buttonDefault);    // K
        EXPECT_EQ(at(ok, 9, 0), attr::buttonShadow);
        EXPECT_EQ(row(ok, 1), "  \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
        EXPECT_TRUE(allAttr(ok, 0, 1, 10, attr::buttonShadow));
        EXPECT_EQ(row(back, 0), "  Vissza \xDC");
        EXPECT_EQ(at(back, 2, 0), attr::buttonShortcut);
        EXPECT_TRUE(allAttr(back, 3, 0, 5, attr::buttonNormal));
    });
    drv->key(kbShiftTab, kbShift);   // Vissza focused: it takes the default from OK
    check([&] {
        EXPECT_TRUE(allAttr(back, 3, 0, 5, attr::buttonSelected));
        EXPECT_EQ(at(back, 2, 0), attr::buttonShortcut);
        EXPECT_TRUE(allAttr(ok, 1, 0, 3, attr::buttonNormal));
    });
    drv->key(kbShiftTab, kbShift);   // OK focused
    check([&] {
        EXPECT_TRUE(allAttr(ok, 1, 0, 3, attr::buttonSelected));
        EXPECT_TRUE(allAttr(back, 3, 0, 5, attr::buttonNormal));
    });
    drv->key(kbShiftTab, kbShift);   // format cluster: OK is the default again
    check([&] { EXPECT_TRUE(allAttr(ok, 1, 0, 3, attr::buttonDefault)); });
    // Held down over Vissza it is drawn pressed and focused; moved off, up again.
    mouse(evMouseDown, back, 3, 0);
    check([&] {
        EXPECT_EQ(d->current, back);
        EXPECT_EQ(row(back, 0), "   Vissza ");
        EXPECT_TRUE(allAttr(back, 0, 0, 2, attr::buttonShadow));
        EXPECT_EQ(at(back, 3, 0), attr::buttonShortcut);
        EXPECT_TRUE(allAttr(back, 4, 0, 6, attr::buttonSelected));
        EXPECT_TRUE(allAttr(back, 0, 1, 10, attr::buttonShadow));
        EXPECT_EQ(text(back, 0, 1, 10), std::string(10, ' '));
    });
    mouse(evMouseMove, back, 3, 3);
    check([&] { EXPECT_EQ(row(back, 0), "  Vissza \xDC"); });
    mouse(evMouseUp, back, 3, 3);
    check([&] { EXPECT_EQ(d->current, back); });   // released off it: no press
    drv->key(kbEnter);   // the focused button is the default
    EXPECT_EQ(run(s), cmCancel);
    EXPECT_EQ(checks, 7);
}

// ---------------------------------------------------------------------------
// The list: a sorted list box over a never-equal collection, with a scroll bar.

class ListDialog : public Showcase {
protected:
    void SetUp() override
    {
        Showcase::SetUp();
        d = new TListDialog;
        box = d->listBox;
        bar = nth<TScrollBar>(d, 0);
        choose = nth<TButton>(d, 0);
        back = nth<TButton>(d, 1);
        ASSERT_TRUE(bar && choose && back);
    }
    void TearDown() override
    {
        TObject::destroy(d);
        Showcase::TearDown();
    }

    static std::string line(int slot)
    {
        char s[40];
        std::snprintf(s, sizeof s, " Program %02d  %s", slot + 1, dayNames[slot % 7]);
        std::string r = s;
        r.resize(77, ' ');
        return r;
    }
    // The list shows slots top.. top+7, the focused one lit.
    void expectList(int top, int focusedSlot, bool active = true)
    {
        EXPECT_EQ(box->topItem, top);
        EXPECT_EQ(box->focused, focusedSlot);
        for (int y = 0; y < 8; ++y) {
            SCOPED_TRACE(testing::Message() << "row " << y);
            EXPECT_EQ(row(box, y), line(top + y));
            uchar want = top + y != focusedSlot ? attr::listNormal : active ? attr::listFocused : attr::listSelected;
            EXPECT_TRUE(allAttr(box, 0, y, 77, want));
        }
        // The bar's value is the focused item, its thumb where that lies.
        EXPECT_EQ(bar->value, focusedSlot);
        const int pos = (focusedSlot * 5 + 49 / 2) / 49 + 1;
        for (int y = 1; y < 7; ++y)
            EXPECT_EQ(ch(bar, 0, y), y == pos ? thumb : trough) << "bar row " << y;
    }

    TListDialog *d = nullptr;
    TSlotListBox *box = nullptr;
    TScrollBar *bar = nullptr;
    TButton *choose = nullptr, *back = nullptr;
};

TEST_F(ListDialog, CollectionKeepsInsertionOrder)
{
    TSortedCollection *c = box->list();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->getCount(), slotCount);
    for (int i = 0; i < slotCount; ++i)
        EXPECT_EQ(static_cast<Slot *>(c->at(i))->number, i + 1);
    // A search never finds, not even the very item: it ends behind the last.
    ccIndex where = -2;
    EXPECT_FALSE(c->search(c->at(10), where));
    EXPECT_EQ(where, slotCount);
    EXPECT_EQ(c->indexOf(c->at(10)), ccNotFound);
    // A new item goes to the end.
    Slot *extra = new Slot{99, "x"};
    EXPECT_EQ(c->insert(extra), slotCount);
    EXPECT_EQ(c->at(slotCount), extra);
}

TEST_F(ListDialog, BarFollowsTheFocusOnKeys)
{
    check([&] {
        EXPECT_EQ(d->origin.y, 4);   // 15 rows centred on 23
        EXPECT_EQ(d->current, box);
        expectList(0, 0);
        EXPECT_EQ(ch(bar, 0, 0), upArrow);
        EXPECT_EQ(ch(bar, 0, 7), downArrow);
        EXPECT_TRUE(allAttr(bar, 0, 0, 1, attr::scrollBar));
        EXPECT_EQ(at(bar, 0, 3), attr::scrollBar);
        EXPECT_EQ(at(bar, 0, 7), attr::scrollBar);
        EXPECT_EQ(cursor(), box->makeGlobal({1, 0}));
        EXPECT_EQ(at(nth<TLabel>(d, 0), 2, 0), attr::labelLight);
    });
    struct Step {
        ushort key;
        int top, focused;
    };
    const Step steps[] = {
        {kbDown, 0, 1},      {kbPgDn, 2, 9},  {kbPgDn, 10, 17}, {kbHome, 10, 10}, {kbEnd, 10, 17},
        {kbCtrlPgDn, 42, 49}, {kbDown, 42, 49}, {kbPgUp, 41, 41}, {kbUp, 40, 40}, {kbCtrlPgUp, 0, 0},
        {kbUp, 0, 0},
    };
    for (const Step &s : steps) {
        drv->key(s.key);
        check([&, s] {
            SCOPED_TRACE(testing::Message() << "key " << std::hex << s.key);
            expectList(s.top, s.focused);
            EXPECT_EQ(cursor(), box->makeGlobal({1, s.focused - s.top}));
        });
    }
    drv->key(kbEnter);   // the default button: Kiválaszt
    EXPECT_EQ(exec(d), cmOK);
    EXPECT_EQ(checks, 12);
}

TEST_F(ListDialog, BarFollowsTheFocusOnTheMouse)
{
    click(bar, 0, 7);   // down arrow
    check([&] { expectList(0, 1); });
    click(bar, 0, 0);   // up arrow
    check([&] { expectList(0, 0); });
    click(bar, 0, 4);   // the trough: the thumb jumps there
    check([&] { expectList(22, 29); });
    // Dragging the thumb to the bottom end.
    mouse(evMouseDown, bar, 0, 4);
    mouse(evMouseMove, bar, 0, 6);
    mouse(evMouseUp, bar, 0, 6);
    check([&] { expectList(42, 49); });
    // The wheel turns the bar wherever the mouse is.
    drv->mouse(evMouseWheel, pt(5, 3), 0, 0, mwUp);
    check([&] { expectList(42, 46); });
    // A click on a line focuses it.
    click(box, 20, 2);
    check([&] { expectList(42, 44); });
    // With a button focused, the list draws its focused line as selected; a
    // click on the bar gives the list the focus back.
    drv->key(kbTab);
    check([&] {
        EXPECT_EQ(d->current, choose);
        expectList(42, 44, false);
        EXPECT_EQ(at(choose, 1, 0), attr::buttonSelected);
    });
    click(bar, 0, 7);
    check([&] {
        EXPECT_EQ(d->current, box);
        expectList(42, 45);
        EXPECT_EQ(at(choose, 1, 0), attr::buttonDefault);
    });
    drv->key(kbAltV);   // Vissza: the dialog turns its command into cmCancel
    EXPECT_EQ(exec(d), cmCancel);
    EXPECT_EQ(box->focused, 45);
    EXPECT_EQ(checks, 8);
}

TEST_F(ListDialog, HeldArrowRepeats)
{
    // One step on the press, then one per auto-repeat: the first comes some
    // 440 ms later, the next ones every tick.
    mouse(evMouseDown, bar, 0, 7);
    check([&] { expectList(0, 1); });
    drv->then([] { poll(nullptr, 0, 600); });
    drv->idle();
    int held = 0;
    check([&] {
        held = box->focused;
        EXPECT_GE(held, 2);
        EXPECT_EQ(bar->value, held);
    });
    mouse(evMouseUp, bar, 0, 7);
    drv->then([] { poll(nullptr, 0, 200); });
    drv->idle();
    check([&] { EXPECT_EQ(box->focused, held); });   // released: no more steps
    drv->key(kbEsc);
    EXPECT_EQ(exec(d), cmCancel);
    EXPECT_EQ(checks, 3);
}

TEST_F(ListDialog, TypedTextNeverFindsAnItem)
{
    for (int i = 0; i < 5; ++i)
        drv->key(kbDown);
    // Letters, in either case, are taken by the list and move nothing: not
    // even the hot letters of the buttons get them. The cursor stays at the
    // start of the line, nothing typed is remembered.
    drv->type("pPkv");
    check([&] {
        EXPECT_EQ(d->current, box);
        expectList(0, 5);
        EXPECT_EQ(cursor(), box->makeGlobal({1, 5}));
    });
    // Digits, '.', bytes from 0x80 up, Backspace and Space neither search
    // nor end anything.
    drv->type("0.\xC3\xA9 ");
    drv->key(kbBack);
    check([&] {
        expectList(0, 5);
        EXPECT_EQ(cursor(), box->makeGlobal({1, 5}));
    });
    drv->type("k");
    drv->key(kbAltK);   // the button's Alt letter still works
    EXPECT_EQ(exec(d), cmOK);
    EXPECT_EQ(box->focused, 5);
    EXPECT_EQ(checks, 2);
}

// ---------------------------------------------------------------------------
// Static texts and the input line.

class TextsDialog : public Showcase {
protected:
    void SetUp() override
    {
        Showcase::SetUp();
        d = makeTextsDialog();
        centred = nth<TStaticText>(d, 0);
        wrapped = nth<TStaticText>(d, 1);
        broken = nth<TStaticText>(d, 2);
        input = nth<TInputLine>(d, 0);
        label = nth<TLabel>(d, 0);
        ok = nth<TButton>(d, 0);
        ASSERT_TRUE(centred && wrapped && broken && input && label && ok);
        ASSERT_EQ(d->dataSize(), ushort(nameLimit));
    }
    void TearDown() override
    {
        TObject::destroy(d);
        Showcase::TearDown();
    }

    // The visible 20 cells of the input line.
    std::string field() { return row(input, 0); }
    static std::string padded(std::string s, std::size_t n)
    {
        s.resize(n, ' ');
        return s;
    }

    TDialog *d = nullptr;
    TStaticText *centred, *wrapped, *broken;
    TInputLine *input;
    TLabel *label;
    TButton *ok;
};

TEST_F(TextsDialog, StaticTextsCentreWrapAndBreakLines)
{
    check([&] {
        // 24 bytes centred in 56 columns start at 16.
        EXPECT_EQ(row(centred, 0), std::string(16, ' ') + (centredText + 1) + std::string(16, ' '));
        EXPECT_TRUE(allAttr(centred, 0, 0, 56, attr::staticText));
        // Whole words per row of 28; the blanks at a break are dropped.
        EXPECT_EQ(row(wrapped, 0), padded("Ez a hossz\xA3 sz\x94veg a", 28));
        EXPECT_EQ(row(wrapped, 1), padded("sz\x82less\x82g\x82hez t\x94rdelve", 28));
        EXPECT_EQ(row(wrapped, 2), padded("jelenik meg, szavank\x82nt.", 28));
        EXPECT_EQ(row(wrapped, 3), std::string(28, ' '));
        EXPECT_EQ(row(wrapped, 4), std::string(28, ' '));
        // A newline ends a row, indentation after it stays, the mark centres
        // only its own line.
        EXPECT_EQ(row(broken, 0), padded("Els\x8B sor", 26));
        EXPECT_EQ(row(broken, 1), padded("  beh\xA3zott sor", 26));
        EXPECT_EQ(row(broken, 2), padded(std::string(9, ' ') + "k\x94z\x82pen", 26));
        EXPECT_EQ(row(broken, 3), std::string(26, ' '));
        EXPECT_TRUE(allAttr(broken, 0, 2, 26, attr::staticText));
    });
    drv->key(kbEsc);
    EXPECT_EQ(exec(d), cmCancel);
    EXPECT_EQ(checks, 1);
}

TEST_F(TextsDialog, InputLineEditsTheLoadedText)
{
    Texts t = {"Minta"};
    d->setData(&t);
    check([&] {
        EXPECT_EQ(d->current, input);
        // Loaded text is selected whole, the cursor behind it.
        EXPECT_EQ(field(), padded(" Minta", 20));
        EXPECT_TRUE(allAttr(input, 1, 0, 5, attr::inputSelection));
        EXPECT_TRUE(allAttr(input, 6, 0, 14, attr::inputNormal));
        EXPECT_EQ(at(input, 0, 0), attr::inputNormal);
        EXPECT_EQ(cursor(), input->makeGlobal({6, 0}));
        EXPECT_EQ(drv->cursorShape(), csNormal);
        EXPECT_EQ(at(label, 1, 0), attr::labelShortcut);
        EXPECT_TRUE(allAttr(label, 2, 0, 4, attr::labelLight));
    });
    // Typing replaces the selection; the labels' and buttons' hot letters are
    // typed, not acted on.
    drv->type("nomad");
    check([&] {
        EXPECT_EQ(std::string(input->data), "nomad");
        EXPECT_EQ(field(), padded(" nomad", 20));
        EXPECT_TRUE(allAttr(input, 0, 0, 20, attr::inputNormal));
        EXPECT_EQ(cursor(), input->makeGlobal({6, 0}));
    });
    struct Step {
        std::function<void(THeadlessDriver &)> keys;
        const char *data;
        int curPos;
    };
    const Step steps[] = {
        {[](THeadlessDriver &t) { t.key(kbHome).key(kbDel); }, "omad", 0},
        {[](THeadlessDriver &t) { t.key(kbEnd).key(kbBack); }, "oma", 3},
        {[](THeadlessDriver &t) { t.key(kbLeft).type(" x"); }, "om xa", 4},
        {[](THeadlessDriver &t) { t.key(kbCtrlLeft).key(kbIns).type("YZ").key(kbIns); }, "om YZ", 5},
        {[](THeadlessDriver &t) { t.key(kbHome).key(kbEnd, kbShift).type("\xC3\xA9"); }, "\x82", 1},
        {[](THeadlessDriver &t) { t.key(kbCtrlY).type("a b c").key(kbCtrlBack); }, "a b ", 4},
    };
    for (const Step &s : steps) {
        s.keys(*drv);
        check([&, s] {
            EXPECT_EQ(std::string(input->data), s.data);
            EXPECT_EQ(input->curPos, s.curPos);
            EXPECT_EQ(field(), padded(std::string(" ") + s.data, 20));
            EXPECT_EQ(cursor(), input->makeGlobal({s.curPos + 1, 0}));
        });
    }
    drv->key(kbEnter);
    EXPECT_EQ(exec(d), cmOK);
    Texts out;
    std::memset(&out, 0x55, sizeof out);
    d->getData(&out);
    EXPECT_STREQ(out.name, "a b ");
    EXPECT_EQ(checks, 8);
}

TEST_F(TextsDialog, InputLineScrollsLongTextAndDropsWhatDoesNotFit)
{
    const std::string thirty = "0123456789abcdefghijklmnopqrst";
    drv->type(thirty.c_str());
    check([&] {
        // 30 bytes in 18 columns: scrolled so the cursor shows, a left arrow.
        EXPECT_EQ(input->firstPos, 12);
        EXPECT_EQ(ch(input, 0, 0), 0x11);
        EXPECT_EQ(at(input, 0, 0), attr::inputArrow);
        EXPECT_EQ(text(input, 1, 0, 19), "cdefghijklmnopqrst ");
        EXPECT_EQ(cursor(), input->makeGlobal({19, 0}));
    });
    drv->key(kbHome);
    check([&] {
        EXPECT_EQ(input->firstPos, 0);
        EXPECT_EQ(field(), " 0123456789abcdefgh\x10");
        EXPECT_EQ(at(input, 19, 0), attr::inputArrow);
        EXPECT_EQ(cursor(), input->makeGlobal({1, 0}));
    });
    // Leaving shows the start, coming back selects all and shows the end.
    drv->key(kbEnd).key(kbTab);
    check([&] {
        EXPECT_EQ(d->current, ok);
        EXPECT_EQ(input->firstPos, 0);
        EXPECT_TRUE(allAttr(input, 1, 0, 18, attr::inputNormal));
        EXPECT_FALSE(label->light);
    });
    drv->key(kbAltN);
    check([&] {
        EXPECT_EQ(d->current, input);
        EXPECT_EQ(input->firstPos, 12);
        EXPECT_TRUE(allAttr(input, 1, 0, 18, attr::inputSelection));
    });
    // Ten more after the end: only the forty that fit are kept.
    drv->key(kbEnd).type("ABCDEFGHIJ");
    check([&] {
        EXPECT_EQ(std::string(input->data), thirty + "ABCDEFGHIJ");
        EXPECT_EQ(input->curPos, 40);
    });
    drv->type("KLM");
    check([&] { EXPECT_EQ(std::string(input->data), thirty + "ABCDEFGHIJ"); });
    drv->key(kbEsc);
    Texts t = {"Minta"};
    EXPECT_EQ(app->executeDialog(d, &t), cmCancel);
    d = nullptr;   // executeDialog destroyed it
    EXPECT_STREQ(t.name, "Minta");
    EXPECT_EQ(checks, 6);
}

TEST_F(TextsDialog, InputLineTakesTheMouse)
{
    Texts t = {"Minta"};
    d->setData(&t);
    drv->key(kbTab);
    // A click on the unfocused line focuses it; the click's place replaces
    // the selection that focusing made.
    click(input, 3, 0);
    check([&] {
        EXPECT_EQ(d->current, input);
        EXPECT_EQ(input->curPos, 2);
        EXPECT_TRUE(allAttr(input, 1, 0, 19, attr::inputNormal));
        EXPECT_EQ(cursor(), input->makeGlobal({3, 0}));
    });
    // Dragging selects from the press to the release.
    mouse(evMouseDown, input, 2, 0);
    mouse(evMouseMove, input, 5, 0);
    mouse(evMouseUp, input, 5, 0);
    check([&] {
        EXPECT_EQ(input->selStart, 1);
        EXPECT_EQ(input->selEnd, 4);
        EXPECT_EQ(at(input, 1, 0), attr::inputNormal);
        EXPECT_TRUE(allAttr(input, 2, 0, 3, attr::inputSelection));
        EXPECT_EQ(at(input, 5, 0), attr::inputNormal);
    });
    drv->type("X");
    check([&] { EXPECT_EQ(std::string(input->data), "MXa"); });
    // A double click selects all.
    click(input, 8, 0);
    drv->mouse(evMouseDown, onScreen(input, 8, 0), mbLeftButton, meDoubleClick);
    drv->mouse(evMouseUp, onScreen(input, 8, 0), mbLeftButton);
    check([&] {
        EXPECT_EQ(input->selStart, 0);
        EXPECT_EQ(input->selEnd, 3);
        EXPECT_TRUE(allAttr(input, 1, 0, 3, attr::inputSelection));
    });
    drv->key(kbEnter);
    EXPECT_EQ(exec(d), cmOK);
    d->getData(&t);
    EXPECT_STREQ(t.name, "MXa");
    EXPECT_EQ(checks, 4);
}

// ---------------------------------------------------------------------------
// Message boxes: run by the program, 40 x 9 centred on the desktop.

class MessageBoxes : public Showcase {
protected:
    // The box's rows as the screen shows them, from (20, 7).
    std::string boxText(int x, int y, int n)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += char(drv->ch(20 + x + i, 7 + y));
        return s;
    }
    uchar boxAttr(int x, int y) { return drv->attr(20 + x, 7 + y); }
    bool boxAttrs(int x, int y, int n, uchar a)
    {
        for (int i = 0; i < n; ++i)
            if (boxAttr(x + i, y) != a)
                return false;
        return true;
    }
    void expectFrame()
    {
        EXPECT_EQ(drv->ch(20, 7), 0xC9);
        EXPECT_EQ(drv->ch(59, 7), 0xBB);
        EXPECT_EQ(drv->ch(20, 15), 0xC8);
        EXPECT_EQ(drv->ch(59, 15), 0xBC);
        EXPECT_EQ(drv->ch(19, 7), 0xB0);   // desktop left of it
        EXPECT_EQ(drv->ch(60, 7), 0xB0);
        EXPECT_EQ(drv->ch(40, 16), 0xB0);   // below it, in the shadow
        EXPECT_EQ(drv->attr(40, 16), 0x08);
        EXPECT_EQ(boxText(2, 0, 3), "[\xFE]");
    }
};

TEST_F(MessageBoxes, ErrorBoxHasTheProgramsTitleAndWrapsItsCentredText)
{
    check([&] {
        expectFrame();
        EXPECT_EQ(boxText(16, 0, 8), " Hiba ! ");
        EXPECT_EQ(boxText(15, 0, 1), "\xCD");
        // 34 of the text fit the first of the 35 columns, centred at 0; the
        // centring holds for the wrapped rest: 18 columns from 8.
        EXPECT_EQ(boxText(3, 2, 35), "Az adatf\xA0jl nem olvashat\xA2, a lista ");
        EXPECT_EQ(boxText(3, 3, 35), std::string(8, ' ') + "v\xA0ltozatlan marad." + std::string(9, ' '));
        EXPECT_EQ(boxText(3, 4, 35), std::string(35, ' '));
        EXPECT_TRUE(boxAttrs(3, 2, 35, attr::staticText));
        // One button, focused, at 15.
        EXPECT_EQ(boxText(15, 6, 10), "    OK   \xDC");
        EXPECT_EQ(boxAttr(15, 6), attr::buttonShadow);
        EXPECT_TRUE(boxAttrs(16, 6, 3, attr::buttonSelected));
        EXPECT_EQ(boxAttr(20, 6), attr::buttonShortcut);   // K
        EXPECT_EQ(boxText(15, 7, 10), "  \xDF\xDF\xDF\xDF\xDF\xDF\xDF\xDF");
        EXPECT_EQ(boxText(14, 6, 1), " ");
    });
    drv->key(kbEnter);
    EXPECT_EQ(errorBox(), cmOK);
    TScreen::flushScreen();
    EXPECT_EQ(drv->ch(30, 10), 0xB0);   // gone again
    struct Case {
        const char *name;
        std::function<void(THeadlessDriver &)> input;
        ushort result;
    };
    const Case cases[] = {
        {"Esc", [](THeadlessDriver &t) { t.key(kbEsc); }, cmCancel},
        {"Space", [](THeadlessDriver &t) { t.type(" "); }, cmOK},
        {"plain k", [](THeadlessDriver &t) { t.type("k"); }, cmOK},
        {"Alt-K", [](THeadlessDriver &t) { t.key(kbAltK); }, cmOK},
        {"click OK", [](THeadlessDriver &t) { t.click(pt(38, 13)); }, cmOK},
        {"click the close icon", [](THeadlessDriver &t) { t.click(pt(23, 7)); }, cmCancel},
        {"Alt-F3", [](THeadlessDriver &t) { t.key(kbAltF3); }, cmCancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.input(*drv);
        EXPECT_EQ(errorBox(), c.result);
    }
    EXPECT_EQ(checks, 1);
}

TEST_F(MessageBoxes, ConfirmationCentresTwoLinesOverOkAndCancel)
{
    check([&] {
        expectFrame();
        EXPECT_EQ(boxText(14, 0, 11), "  Rendben  ");
        EXPECT_EQ(boxText(3, 2, 35), std::string(8, ' ') + "Az adatok elk\x81ldve" + std::string(9, ' '));
        EXPECT_EQ(boxText(3, 3, 35), std::string(11, ' ') + "a vez\x82rl\x8Bnek" + std::string(12, ' '));
        // OK at 9, focused; Cancel at 21, without a hot letter.
        EXPECT_EQ(boxText(9, 6, 10), "    OK   \xDC");
        EXPECT_TRUE(boxAttrs(10, 6, 3, attr::buttonSelected));
        EXPECT_EQ(boxText(21, 6, 10), "  Cancel \xDC");
        EXPECT_TRUE(boxAttrs(22, 6, 8, attr::buttonNormal));
        EXPECT_EQ(boxText(19, 6, 2), "  ");
    });
    drv->key(kbTab);
    check([&] {
        EXPECT_TRUE(boxAttrs(10, 6, 3, attr::buttonNormal));
        EXPECT_TRUE(boxAttrs(22, 6, 8, attr::buttonSelected));
    });
    drv->key(kbEnter);
    EXPECT_EQ(confirmBox(), cmCancel);
    EXPECT_EQ(checks, 2);

    struct Case {
        const char *name;
        std::function<void(THeadlessDriver &)> input;
        ushort result;
    };
    const Case cases[] = {
        {"Enter presses OK", [](THeadlessDriver &t) { t.key(kbEnter); }, cmOK},
        {"Alt-K", [](THeadlessDriver &t) { t.key(kbAltK); }, cmOK},
        // Cancel has no hot letter: c and Alt-C do nothing, Esc ends.
        {"c, Alt-C, Esc", [](THeadlessDriver &t) { t.type("c").key(kbAltC).key(kbEsc); }, cmCancel},
        {"click Cancel", [](THeadlessDriver &t) { t.click(pt(44, 13)); }, cmCancel},
        {"click OK", [](THeadlessDriver &t) { t.click(pt(33, 13)); }, cmOK},
        {"click the shadow column of OK", [](THeadlessDriver &t) { t.click(pt(38, 13)).key(kbEsc); }, cmCancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.input(*drv);
        EXPECT_EQ(confirmBox(), c.result);
    }
}

} // namespace
