#ifndef DATA_UI_LIST_DIALOG_H
#define DATA_UI_LIST_DIALOG_H

#define Uses_TDialog
#include <tvision/tv.h>

class TListKeyBox;

// The program list: the 50 slots, one line each, with editing, saving to and
// loading from ora.dat. Each build fills a fresh collection from SerData.
class TListDialog : public TDialog {
public:
    TListDialog(const char *title);
    virtual ~TListDialog();

    virtual void handleEvent(TEvent &event);

    // Edits EditData (the focused slot's copy) in the edit dialog and, when
    // confirmed, writes it back through listBox.
    void inputData();

    TListKeyBox *listBox;

private:
    void saveToFile();
    void loadFromFile();
};

#endif
