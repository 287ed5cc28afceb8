#include "editor/editor_state.h"

#include "data/record.h"

namespace {

// Taken once with the program and never released; static, so nothing can fail.
unsigned char editBuffer[recordLength];
unsigned char undoBuffer[recordLength];
unsigned char dataBuffer[21];

} // namespace

constinit unsigned char *EditData = editBuffer;
constinit unsigned char *UndoData = undoBuffer;
constinit unsigned char *DataPuffer = dataBuffer;

TButton *benap = nullptr, *kinap = nullptr;
TInputLine *beido = nullptr, *kiido = nullptr;
TInputLine *idozit = nullptr;
TButton *ismettip = nullptr, *ismetszam = nullptr;
TButton *kapcs1 = nullptr, *kapcs2 = nullptr, *kapcs3 = nullptr;
TButton *editok = nullptr, *editorig = nullptr, *editcancel = nullptr;
TLabel *ltext1 = nullptr, *ltext2 = nullptr, *ltext3 = nullptr;
TStaticText *stext1 = nullptr, *stext2 = nullptr;

// Starts clear: set only by an opening on an empty slot and by the switch-on
// day button, the two cases whose time check should copy the times.
int first_start = 0;
int adatbe = 0;
TView *vpuff = nullptr;
