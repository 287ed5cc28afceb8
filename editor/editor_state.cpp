#include "editor/editor_state.h"

#include "data/record.h"

namespace {

// Taken once with the program and never released; static, so nothing can fail.
unsigned char editPuffer[recordLength];
unsigned char undoPuffer[recordLength];
unsigned char dataPuffer[21];

} // namespace

constinit unsigned char *EditData = editPuffer;
constinit unsigned char *UndoData = undoPuffer;
constinit unsigned char *DataPuffer = dataPuffer;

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
