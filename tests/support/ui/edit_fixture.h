// The edit dialog run for real: a program list on the headless application,
// EditData filled with a record, inputData run on the driver's script.
#ifndef TESTS_EDIT_FIXTURE_H
#define TESTS_EDIT_FIXTURE_H

#define Uses_TProgram
#include <tvision/tv.h>

#include "data/master_table.h"
#include "data/ui/list_dialog.h"
#include "data/ui/list_key_box.h"
#include "editor/edit_dialog.h"
#include "editor/editor_state.h"
#include "headless_app.h"
#include "codepage/cp852_literal.h"
#include "program_records.h"

#include <cstring>
#include <string>
#include <vector>

class EditTest : public HeadlessApp {
protected:
    void SetUp() override
    {
        HeadlessApp::SetUp();
        fillEmptySlots();
        init_read = 0;
        first_start = 0;
        list = new TListDialog("Szerkesztés"_cp);
    }
    void TearDown() override
    {
        TObject::destroy(list);
        HeadlessApp::TearDown();
    }

    // Runs the edit dialog on r, which the list holds in its slot r[sno].
    void edit(const Record &r)
    {
        const int slot = r[rec::sno] >= 1 && r[rec::sno] <= programCount ? r[rec::sno] : 1;
        list->listBox->focusItem(short(slot - 1));
        std::memcpy(EditData, r.data(), recordLength);
        list->inputData();
    }

    Record editData() const
    {
        Record r;
        std::memcpy(r.data(), EditData, recordLength);
        return r;
    }

    // What the dialog holds while it runs.
    static TView *focused() { return benap->owner->current; }
    static std::string title(TButton *b) { return utf8(b->title); }
    static std::string text(TInputLine *l) { return utf8(l->data); }
    static bool visible(TView *v) { return v->state & sfVisible; }
    static bool selectable(TView *v) { return v->options & ofSelectable; }

    // The control's name, while the dialog runs.
    static std::string nameOf(TView *v)
    {
        const std::pair<TView *, const char *> names[] = {
            {benap, "benap"}, {beido, "beido"}, {kinap, "kinap"}, {kiido, "kiido"}, {idozit, "idozit"},
            {ismettip, "ismettip"}, {ismetszam, "ismetszam"}, {kapcs1, "kapcs1"}, {kapcs2, "kapcs2"},
            {kapcs3, "kapcs3"}, {editok, "editok"}, {editorig, "editorig"}, {editcancel, "editcancel"}};
        for (auto &n : names)
            if (n.first == v)
                return n.second;
        return "other";
    }
    static std::string focusedName() { return nameOf(focused()); }

    bool shows(const std::string &utf8Text) { return drv->text().find(utf8Text) != std::string::npos; }

    // The dialog is 61 x 21, centred on the desktop: screen columns 9-69, rows 2-22.
    static constexpr int left = 9, top = 2;
    std::string dialogRow(int y) { return drv->row(top + y, left, 61); }
    std::vector<std::string> dialogRows()
    {
        std::vector<std::string> rows;
        for (int y = 0; y < 21; ++y)
            rows.push_back(dialogRow(y));
        return rows;
    }
    uchar dialogAttr(int x, int y) { return drv->attr(left + x, top + y); }

    TListDialog *list = nullptr;
};

#endif
