#define Uses_TDialog
#define Uses_TScrollBar
#define Uses_TLabel
#define Uses_TButton
#define Uses_MsgBox
#include <tvision/tv.h>

#include "data/ui/list_dialog.h"

#include <cstring>

#include "data/empty_slot.h"
#include "data/error_texts.h"
#include "data/formcmds.h"
#include "data/master_table.h"
#include "data/program_file.h"
#include "data/ui/dc2.h"
#include "data/ui/list_key_box.h"
#include "editor/edit_buffer.h"
#include "editor/edit_record.h"
#include "platform/cp852_literal.h"

TListDialog::TListDialog(const char *title) : TWindowInit(&TDialog::initFrame), TDialog(TRect(0, 2, 80, 17), title)
{
    TScrollBar *bar = new TScrollBar(TRect(78, 3, 79, 11));
    insert(bar);
    listBox = new TListKeyBox(TRect(1, 3, 78, 11), 1, bar);

    TDataCollection *lista = new TDataCollection(programszam, 1);
    for (int i = 0; i < programszam; ++i) {
        unsigned char r[rekordhossz];
        ures_rekord(r, i + 1);
        lista->insert(new TData(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11],
                                r[12], r[13], r[14], r[15], r[16], r[17]));
    }
    listBox->newList(lista);
    insert(listBox);

    for (int i = 0; i < programszam; ++i) {
        TData *d = static_cast<TData *>(lista->at(i));
        if (init_read == 0)
            std::memcpy(SerData[i], d->data, rekordhossz);
        else
            std::memcpy(d->data, SerData[i], rekordhossz);
    }
    init_read = 1;

    insert(new TLabel(TRect(1, 2, 11, 3), "~P~rogramok", listBox));
    insert(new TButton(TRect(1, 12, 17, 14), "~S~zerkesztés"_cp, cmFormEdit, bfDefault));
    insert(new TButton(TRect(21, 12, 37, 14), "~B~etöltés"_cp, cmFormLoad, bfNormal));
    insert(new TButton(TRect(41, 12, 57, 14), "~K~imentés"_cp, cmFormSave, bfNormal));
    insert(new TButton(TRect(61, 12, 77, 14), "~V~issza", cmFormCancel, bfNormal));

    selectNext(False);
    options |= ofCentered;
    flags = 0;
}

TListDialog::~TListDialog()
{
}

void TListDialog::inputData()
{
    if (editRecord())
        listBox->AdatFrissit();
}

void TListDialog::handleEvent(TEvent &event)
{
    TDialog::handleEvent(event);
    if (event.what != evCommand)
        return;
    switch (event.message.command) {
    case cmFormEdit:
        listBox->getData(EditData);
        inputData();
        clearEvent(event);
        break;
    case cmFormSave:
        mentes();
        clearEvent(event);
        break;
    case cmFormLoad:
        betoltes();
        clearEvent(event);
        break;
    case cmFormCancel:
        event.message.command = cmCancel;
        event.message.infoPtr = nullptr;
        TDialog::handleEvent(event);
        clearEvent(event);
        break;
    }
}

void TListDialog::mentes()
{
    unsigned char tabla[programszam][rekordhossz];
    TCollection *lista = listBox->list();
    for (int i = 0; i < programszam; ++i)
        std::memcpy(tabla[i], static_cast<TData *>(lista->at(i))->data, rekordhossz);
    switch (adatfile_mentes(adatfile_nev, tabla)) {
    case MENTES_MEGNYITAS:
        messageBox(errortext[2], mfError | mfOKButton);
        break;
    case MENTES_IRAS:
        messageBox(adatiras_hiba, mfError | mfOKButton);
        break;
    }
}

void TListDialog::betoltes()
{
    unsigned char tabla[programszam][rekordhossz];
    bool elfogadva[programszam];
    const int serult = adatfile_betoltes(adatfile_nev, tabla, elfogadva);
    if (serult < 0) {
        messageBox(errortext[2], mfError | mfOKButton);
        return;
    }
    TCollection *lista = listBox->list();
    for (int j = 0; j < programszam; ++j) {
        if (!elfogadva[j])
            continue;
        std::memcpy(static_cast<TData *>(lista->at(j))->data, tabla[j], rekordhossz);
        std::memcpy(SerData[j], tabla[j], rekordhossz);
    }
    if (serult)
        messageBox(adatbeolvasas_hiba, mfError | mfOKButton);
    listBox->drawView();
}
