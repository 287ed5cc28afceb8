#ifndef DATA_MASTER_TABLE_H
#define DATA_MASTER_TABLE_H

#include "data/record.h"

// The 50 switching programs of the run; element i holds slot i + 1.
extern unsigned char SerData[programCount][recordLength];
// The first byte of SerData; the transfers walk it 18 bytes at a time.
extern unsigned char *TDp;
// 0: SerData holds no programs yet (the program list fills in defaults);
// 1: it holds them.
extern int init_read;

// Fills SerData with the default records of the 50 empty slots; done once
// before the program starts.
void fillEmptySlots();

#endif
