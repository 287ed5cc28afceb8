// Test fixture for the dialog controls: a dialog on the headless
// application, and helpers to send it events and read its controls' cells.
#ifndef TESTS_CONTROL_FIXTURE_H
#define TESTS_CONTROL_FIXTURE_H

#define Uses_TApplication
#define Uses_TDialog
#define Uses_TButton
#define Uses_TRadioButtons
#define Uses_TInputLine
#define Uses_TStaticText
#define Uses_TLabel
#include <tvision/tv.h>

#include "headless_app.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

// The items of a cluster, in order.
inline TSItem *items(std::initializer_list<const char *> texts)
{
    TSItem *head = nullptr;
    for (auto it = std::rbegin(texts); it != std::rend(texts); ++it)
        head = new TSItem(*it, head);
    return head;
}

// Gray-dialog attributes in the colour palette.
namespace attr {
const uchar buttonNormal = 0x20, buttonDefault = 0x2B, buttonSelected = 0x2F, buttonDisabled = 0x78,
            buttonShortcut = 0x2E, buttonShadow = 0x70;
const uchar clusterNormal = 0x30, clusterSelected = 0x3F, clusterShortcut = 0x3E, clusterDisabled = 0x38;
const uchar inputNormal = 0x1F, inputSelection = 0x2F, inputArrow = 0x1A;
const uchar staticText = 0x70, labelNormal = 0x70, labelLight = 0x7F, labelShortcut = 0x7E;
} // namespace attr

// An application with one dialog on its desktop; controls go into the dialog.
class ControlTest : public HeadlessApp {
protected:
    // A dialog for (0, 0) of the desktop. Controls go in before open(), as
    // a program builds a dialog before it shows it.
    TDialog *makeDialog(int w = 60, int h = 16)
    {
        dialog = new TDialog(TRect(0, 0, w, h), "Test");
        return dialog;
    }

    // Puts the dialog on the desktop as its active window.
    void open() { TProgram::deskTop->insert(dialog); }

    template <class V> V *add(V *v)
    {
        dialog->insert(v);
        return v;
    }

    // Sends a key through the dialog's three passes, as its modal loop would.
    TEvent sendKey(ushort code, ushort mods = 0)
    {
        TEvent e = THeadlessDriver::keyEvent(code, mods);
        dialog->handleEvent(e);
        return e;
    }

    // A press at a view's local point; the script holds what follows it.
    TEvent sendMouseDown(TView *v, TPoint local, ushort flags = 0)
    {
        TEvent e = THeadlessDriver::mouseEvent(evMouseDown, v->makeGlobal(local), mbLeftButton, flags);
        dialog->handleEvent(e);
        return e;
    }

    void scriptMouse(ushort what, TView *v, TPoint local) { drv->mouse(what, v->makeGlobal(local), mbLeftButton); }

    // Screen cells of a view, after a flush.
    TPoint at(TView *v, int x, int y) { return v->makeGlobal({x, y}); }
    uchar chAt(TView *v, int x, int y)
    {
        TPoint p = at(v, x, y);
        return screenChar(p.x, p.y);
    }
    uchar attrAt(TView *v, int x, int y)
    {
        TPoint p = at(v, x, y);
        return screenAttr(p.x, p.y);
    }
    std::string rowOf(TView *v, int y)
    {
        TPoint p = at(v, 0, y);
        return screenText(p.x, p.y, v->size.x);
    }

    // s padded with blanks to n columns.
    static std::string padded(std::string s, std::size_t n)
    {
        s.resize(std::max(n, s.size()), ' ');
        return s;
    }

    TDialog *dialog = nullptr;
};

#endif
