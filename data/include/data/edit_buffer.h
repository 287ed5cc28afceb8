#ifndef DATA_EDIT_BUFFER_H
#define DATA_EDIT_BUFFER_H

// The 18-byte record the editor works on: the program list copies the focused
// slot into it before editing and takes it back on confirmation. It belongs
// to the editor, which defines it.
extern unsigned char *EditData;

#endif
