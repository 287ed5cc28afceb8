// The showcase's dialogs, built only through the framework's public API the
// way the program builds its own: three radio-button clusters with labels, a
// sorted list box over a collection that never compares equal, static texts
// with an input line, and two message boxes. The showcase program runs them
// from its menus and status line; the headless test builds the very same ones.
#ifndef TESTS_E2E_TV_SHOWCASE_DIALOGS_H
#define TESTS_E2E_TV_SHOWCASE_DIALOGS_H

#define Uses_TDialog
#define Uses_TButton
#define Uses_TRadioButtons
#define Uses_TSItem
#define Uses_TLabel
#define Uses_TStaticText
#define Uses_TInputLine
#define Uses_TScrollBar
#define Uses_TSortedListBox
#define Uses_TSortedCollection
#define Uses_MsgBox
#include <tvision/tv.h>

#include <cstdio>
#include <cstring>

namespace showcase {

// Commands above 255 are never disabled.
const ushort cmSettings = 1001, cmList = 1002, cmTexts = 1003, cmErrorBox = 1004, cmConfirmBox = 1005;
// The list dialog's Back button; the dialog turns it into cmCancel.
const ushort cmListBack = 1010;

// Texts in code page 852 (0x82 e-acute, 0xA0 a-acute, 0xA1 i-acute, 0xA2 o-acute, 0x94 o-umlaut,
// 0x8B o-double-acute, 0x81 u-umlaut). A hex escape is closed before a following hex digit.
const char settingsTitle[] = "Konfigur\xA0" "ci\xA2";
const char listTitle[] = "Programok";
const char textsTitle[] = "Sz\x94vegek";
const char errorTitle[] = "Hiba !";
const char confirmTitle[] = " Rendben ";

const char *const speedTexts[] = {" 600", "1200", "2400", "4800", "9600"};
const char *const portTexts[] = {"COM 1", "COM 2", "COM 3", "COM 4"};
const char *const formatTexts[] = {
    " 8bit / 1stop / nincs    ", " 8bit / 2stop / nincs    ", " 8bit / 1stop / p\xA0ros    ",
    " 8bit / 2stop / p\xA0ros    ", " 8bit / 1stop / p\xA0ratlan ", " 8bit / 2stop / p\xA0ratlan ",
};
// The port cluster is this many rows tall: the last two ports lie outside it.
const int portRows = 2;

const char centredText[] = "\x03" "K\x94z\x82pre igaz\xA1tott sz\x94veg";
const char wrappedText[] = "Ez a hossz\xA3 sz\x94veg a sz\x82less\x82g\x82hez t\x94rdelve jelenik meg, "
                           "szavank\x82nt.";
const char brokenText[] = "Els\x8B sor\n  beh\xA3zott sor\n" "\x03" "k\x94z\x82pen";
const char errorText[] = "\x03" "Az adatf\xA0jl nem olvashat\xA2, a lista v\xA0ltozatlan marad.";
const char confirmText[] = "\x03" "Az adatok elk\x81ldve\n" "\x03" "a vez\x82rl\x8Bnek";

// The record of the settings dialog: one 16-bit value per cluster, in insertion order.
struct Settings {
    ushort speed;
    ushort port;
    ushort format;
};
static_assert(sizeof(Settings) == 6, "three 16-bit values, unpadded");

// The record of the texts dialog: the input line's buffer.
const int nameLimit = 41;   // 40 bytes of text and the NUL
struct Texts {
    char name[nameLimit];
};

// Set once at start-up; every later message box of these classes uses them.
inline void installMessageTexts()
{
    MsgBoxText::errorText = errorTitle;
    MsgBoxText::confirmText = confirmTitle;
}

inline TSItem *items(const char *const *texts, int n)
{
    TSItem *list = nullptr;
    for (int i = n - 1; i >= 0; --i)
        list = new TSItem(texts[i], list);
    return list;
}

// 59 x 12, centred, no frame icons; focus on the speed cluster.
inline TDialog *makeSettingsDialog()
{
    TDialog *d = new TDialog(TRect(0, 0, 59, 12), settingsTitle);
    d->flags = 0;
    d->options |= ofCentered;

    TView *speed = new TRadioButtons(TRect(2, 2, 12, 7), items(speedTexts, 5));
    d->insert(speed);
    d->insert(new TLabel(TRect(2, 1, 12, 2), "~S~ebess\x82g", speed));
    TView *port = new TRadioButtons(TRect(14, 2, 25, 2 + portRows), items(portTexts, 4));
    d->insert(port);
    d->insert(new TLabel(TRect(14, 1, 24, 2), "~P~ortok", port));
    TView *format = new TRadioButtons(TRect(27, 2, 57, 8), items(formatTexts, 6));
    d->insert(format);
    d->insert(new TLabel(TRect(27, 1, 45, 2), "~F~orm\xA0tum", format));
    d->insert(new TButton(TRect(6, 9, 16, 11), "~O~K", cmOK, bfDefault));
    d->insert(new TButton(TRect(44, 9, 54, 11), "~V~issza", cmCancel, bfNormal));
    d->selectNext(False);
    return d;
}

// One line of the list.
struct Slot {
    int number;
    char name[16];
};

// Ordered by identity: only the very same item would compare equal, and no
// search ever meets its own key (an insert looks for the item before it is
// in, the list box looks for typed text), so every answer is "less": every
// insert appends, the items keep insertion order and no search finds a key.
class TSlotCollection : public TSortedCollection {
public:
    TSlotCollection(ccIndex aLimit, ccIndex aDelta) : TSortedCollection(aLimit, aDelta) {}

    Slot *slot(ccIndex i) { return static_cast<Slot *>(at(i)); }

    virtual void *keyOf(void *item) { return item; }

private:
    virtual int compare(void *key1, void *key2) { return key1 == key2 ? 0 : -1; }
    virtual void freeItem(void *item) { delete static_cast<Slot *>(item); }
    // Never streamed.
    virtual void *readItem(ipstream &) { return nullptr; }
    virtual void writeItem(void *, opstream &) {}
};

// Shows the slots; owns its collection, which a list box itself never destroys.
class TSlotListBox : public TSortedListBox {
public:
    TSlotListBox(const TRect &bounds, ushort aNumCols, TScrollBar *aScrollBar)
        : TSortedListBox(bounds, aNumCols, aScrollBar)
    {
    }
    ~TSlotListBox() { TObject::destroy(items); }

    virtual void getText(char *dest, short item, short maxLen)
    {
        *dest = 0;
        if (!items || item < 0 || item >= items->getCount() || maxLen <= 0)
            return;
        const Slot *s = static_cast<const Slot *>(items->at(item));
        std::snprintf(dest, std::size_t(maxLen) + 1, "Program %02d  %s", s->number, s->name);
    }
};

const int slotCount = 50;
const char *const dayNames[] = {"H\x82tf\x8B", "Kedd", "Szerda", "Cs\x81t\x94rt\x94k", "P\x82ntek",
                                "Szombat", "Vas\xA0rnap"};

class TListDialog : public TDialog {
public:
    TListDialog() : TWindowInit(&TWindow::initFrame), TDialog(TRect(0, 2, 80, 17), listTitle)
    {
        TScrollBar *bar = new TScrollBar(TRect(78, 3, 79, 11));
        insert(bar);
        listBox = new TSlotListBox(TRect(1, 3, 78, 11), 1, bar);
        TSlotCollection *slots = new TSlotCollection(slotCount, 1);
        for (int i = 0; i < slotCount; ++i) {
            Slot *s = new Slot{i + 1, {}};
            std::snprintf(s->name, sizeof s->name, "%s", dayNames[i % 7]);
            slots->insert(s);
        }
        listBox->newList(slots);
        insert(listBox);
        insert(new TLabel(TRect(1, 2, 13, 3), "~P~rogramok", listBox));
        insert(new TButton(TRect(1, 12, 17, 14), "~K~iv\xA0laszt", cmOK, bfDefault));
        insert(new TButton(TRect(61, 12, 77, 14), "~V~issza", cmListBack, bfNormal));
        selectNext(False);
        options |= ofCentered;
        flags = 0;
    }

    virtual void handleEvent(TEvent &event)
    {
        TDialog::handleEvent(event);
        if (event.what == evCommand && event.message.command == cmListBack) {
            event.message.command = cmCancel;
            event.message.infoPtr = nullptr;
            TDialog::handleEvent(event);
            clearEvent(event);
        }
    }

    TSlotListBox *listBox;
};

// Static texts (centred, wrapped, broken into lines) and a labelled input line.
inline TDialog *makeTextsDialog()
{
    TDialog *d = new TDialog(TRect(0, 0, 60, 16), textsTitle);
    d->options |= ofCentered;
    d->insert(new TStaticText(TRect(2, 2, 58, 3), centredText));
    d->insert(new TStaticText(TRect(2, 4, 30, 9), wrappedText));
    d->insert(new TStaticText(TRect(32, 4, 58, 9), brokenText));
    TInputLine *name = new TInputLine(TRect(13, 10, 33, 11), nameLimit);
    d->insert(name);
    d->insert(new TLabel(TRect(2, 10, 12, 11), "~N~\x82v:", name));
    d->insert(new TButton(TRect(14, 13, 24, 15), "~O~K", cmOK, bfDefault));
    d->insert(new TButton(TRect(34, 13, 44, 15), "~M~\x82gse", cmCancel, bfNormal));
    d->selectNext(False);
    return d;
}

inline ushort errorBox()
{
    return messageBox(errorText, mfError | mfOKButton);
}

inline ushort confirmBox()
{
    return messageBox(confirmText, mfConfirmation | mfOKCancel);
}

} // namespace showcase

#endif
