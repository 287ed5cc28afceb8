#ifndef EDITOR_EDITOR_STATE_H
#define EDITOR_EDITOR_STATE_H

#define Uses_TButton
#define Uses_TInputLine
#define Uses_TLabel
#define Uses_TStaticText
#include <tvision/tv.h>

#include "editor/edit_buffer.h"

// The dialog's data record, for the whole run: three texts (21 bytes).
extern unsigned char *DataPuffer;

// The edit dialog's controls, valid while a dialog built by editRecord lives.
extern TButton *benap, *kinap;              // switch-on and switch-off day
extern TInputLine *beido, *kiido;           // switch-on and switch-off time
extern TInputLine *idozit;                  // timing seconds
extern TButton *ismettip, *ismetszam;       // repeat type and count
extern TButton *kapcs1, *kapcs2, *kapcs3;   // the outputs
extern TButton *editok, *editorig, *editcancel;
extern TLabel *ltext1, *ltext2, *ltext3;    // labels of idozit, ismettip, ismetszam
extern TStaticText *stext1, *stext2;        // " mp-ig" and the repeat heading

// 1: the next time check copies the switch-on time over the switch-off time.
extern int first_start;
// The last time check: 1 accepted, 0 rejected.
extern int adatbe;
// The focused control while a row is shown or hidden.
extern TView *vpuff;

#endif
