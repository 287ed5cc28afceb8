#ifndef EDITOR_EDIT_BUFFER_H
#define EDITOR_EDIT_BUFFER_H

// The 18-byte record the editor works on, for the whole run: the program
// list copies the focused slot into it before editing and takes it back on
// confirmation.
extern unsigned char *EditData;
// The record as the edit dialog found it, for "Eredeti".
extern unsigned char *UndoData;

#endif
