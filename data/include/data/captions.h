#ifndef DATA_CAPTIONS_H
#define DATA_CAPTIONS_H

// Captions of the program list and the edit dialog, in code page 852.
// Record bytes can hold any value (file, controller), so index the tables
// through the *_szoveg accessors: out of range they give a row of '?'.

extern const char *const nap[9];      // day number 0..6, 7 every day, 8 empty
extern const char *const ismsz[2];    // repeat unit, index repeat type - 1
extern const char *const ismetles[4]; // repeat type
extern const char *const ismnum[8];   // repeat count, 7 = every week
extern const char *const beki[3];     // output off, on, empty slot
extern const char *const rag[10];     // suffix after the switch-on time, index dec(minute)

const char *dayCaption(unsigned v);          // "????"
const char *repeatUnitCaption(unsigned v);   // "?????"
const char *repeatTypeCaption(unsigned v);   // "???????"
const char *repeatCountCaption(unsigned v);  // "??????"
const char *onOffCaption(unsigned v);        // "??"
const char *suffixCaption(unsigned v);       // "???"

#endif
