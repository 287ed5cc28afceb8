/*
 * Runs the program list dialog: it builds the list and its buttons, and carries out the edit,
 * load, save and close commands. The records live both in the list's collection and in SerData,
 * and edits and loads write to both so that they stay in step. Saving takes its data from the
 * collection. What counts as saved is a third copy, updated only after a successful save or for
 * the records a load accepted.
 */
#define Uses_TDialog
#define Uses_TScrollBar
#define Uses_TLabel
#define Uses_TButton
#define Uses_MsgBox
#include <tvision/tv.h>

#include "data/ui/list_dialog.h"

#include <cstring>
#include <ctime>

#include "data/empty_slot.h"
#include "data/error_texts.h"
#include "commands/formcmds.h"
#include "data/master_table.h"
#include "data/program_file.h"
#include "data/recovery_file.h"
#include "data/saved_programs.h"
#include "data/ui/list_key_box.h"
#include "data/ui/record_collection.h"
#include "editor/edit_buffer.h"
#include "editor/edit_record.h"
#include "codepage/cp852_literal.h"

TListDialog::TListDialog(const char *title) : TWindowInit(&TDialog::initFrame), TDialog(TRect(0, 2, 80, 17), title)
{
    // The bar comes first because the list box takes a pointer to it.
    TScrollBar *bar = new TScrollBar(TRect(78, 3, 79, 11));
    insert(bar);
    listBox = new TListKeyBox(TRect(1, 3, 78, 11), 1, bar);

    TDataCollection *collection = new TDataCollection(programCount, 1);
    for (int i = 0; i < programCount; ++i) {
        unsigned char r[recordLength];
        emptySlotRecord(r, i + 1);
        collection->insert(new TData(r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11],
                                     r[12], r[13], r[14], r[15], r[16], r[17]));
    }
    // The list box keeps this very object and destroys it later, so the loop below still reaches
    // the listed records through the pointer.
    listBox->newList(collection);
    insert(listBox);

    for (int i = 0; i < programCount; ++i) {
        TData *d = static_cast<TData *>(collection->at(i));
        // The first build copies the empty slots into SerData; later builds copy SerData into the
        // new collection, so edits survive closing the dialog.
        if (init_read == 0)
            std::memcpy(SerData[i], d->data, recordLength);
        else
            std::memcpy(d->data, SerData[i], recordLength);
    }
    // Left at 0, the next opening would overwrite the programs with empty slots.
    init_read = 1;

    insert(new TLabel(TRect(1, 2, 11, 3), "~P~rogramok", listBox));
    insert(new TButton(TRect(1, 12, 17, 14), "~S~zerkesztés"_cp, cmFormEdit, bfDefault));
    insert(new TButton(TRect(21, 12, 37, 14), "~B~etöltés"_cp, cmFormLoad, bfNormal));
    insert(new TButton(TRect(41, 12, 57, 14), "~K~imentés"_cp, cmFormSave, bfNormal));
    insert(new TButton(TRect(61, 12, 77, 14), "~V~issza", cmFormCancel, bfNormal));

    selectNext(False);
    // Centring overrides the position given to the constructor, which then matters only for the
    // size.
    options |= ofCentered;
    // Without window flags the dialog has no close icon and cannot be moved.
    flags = 0;
}

TListDialog::~TListDialog()
{
}

void TListDialog::inputData()
{
    // When the edit is not confirmed, nothing is copied out of EditData, and the record and
    // SerData stay as they were.
    if (editRecord())
        listBox->AdatFrissit();
}

void TListDialog::handleEvent(TEvent &event)
{
    // The controls and the base class go first; an event they use up comes back cleared and fails
    // the test below.
    TDialog::handleEvent(event);
    if (event.what != evCommand)
        return;
    switch (event.message.command) {
    case cmFormEdit:
        // EditData must be filled from the focused record first, or a confirmed edit would write
        // an earlier record's bytes over this one.
        listBox->getData(EditData);
        inputData();
        clearEvent(event);
        break;
    case cmFormSave:
        saveToFile();
        clearEvent(event);
        break;
    case cmFormLoad:
        loadFromFile();
        clearEvent(event);
        break;
    case cmFormCancel:
        // TDialog does not know cmFormCancel, so it is passed on as cmCancel, which ends a modal
        // dialog.
        event.message.command = cmCancel;
        event.message.infoPtr = nullptr;
        TDialog::handleEvent(event);
        clearEvent(event);
        break;
    }
}

void TListDialog::saveToFile()
{
    // One copy serves both the file and rememberSavedPrograms, so what is remembered is exactly
    // what was written.
    unsigned char table[programCount][recordLength];
    TCollection *collection = listBox->list();
    for (int i = 0; i < programCount; ++i)
        std::memcpy(table[i], static_cast<TData *>(collection->at(i))->data, recordLength);
    // What the save replaces is kept first when this run does not hold it;
    // if it cannot be, the old file stays and the save is refused.
    if (keepReplacedFile(programFileName, recoveryFolder(), std::time(nullptr)).outcome == ReplacedFile::notKept) {
        messageBox(dataFileWriteError, mfError | mfOKButton);
        return;
    }
    switch (saveProgramFile(programFileName, table)) {
    case saveOk:
        // Not done on the failure paths, so after a failed save the changes still count as
        // unsaved.
        rememberSavedPrograms(table);
        break;
    case saveNotOpened:
        messageBox(errortext[2], mfError | mfOKButton);
        break;
    case saveNotWritten:
        messageBox(dataFileWriteError, mfError | mfOKButton);
        break;
    }
}

void TListDialog::loadFromFile()
{
    unsigned char table[programCount][recordLength];
    bool accepted[programCount];
    const int damaged = loadProgramFile(programFileName, table, accepted);
    // Only a negative result means that nothing could be read; a positive one is the number of
    // refused records.
    if (damaged < 0) {
        messageBox(errortext[2], mfError | mfOKButton);
        return;
    }
    TCollection *collection = listBox->list();
    for (int j = 0; j < programCount; ++j) {
        // table[j] was never filled for a refused record, so it must not be copied; the slot keeps
        // the program it had.
        if (!accepted[j])
            continue;
        std::memcpy(static_cast<TData *>(collection->at(j))->data, table[j], recordLength);
        std::memcpy(SerData[j], table[j], recordLength);
        rememberSavedSlot(j, table[j]);
    }
    // The good records have been taken over by now, so the message does not mean that the load was
    // undone.
    if (damaged)
        messageBox(dataFileReadError, mfError | mfOKButton);
    listBox->drawView();
}
