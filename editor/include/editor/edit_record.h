#ifndef EDITOR_EDIT_RECORD_H
#define EDITOR_EDIT_RECORD_H

// Edits EditData in the edit dialog, run modally on the desktop. True when
// the operator confirmed it with "Rendben": its controller bytes are then
// derived. False when the operator left it; the slot EditData came from is
// not to be touched then.
bool editRecord();

#endif
