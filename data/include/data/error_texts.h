#ifndef DATA_ERROR_TEXTS_H
#define DATA_ERROR_TEXTS_H

// The program's error messages, in code page 852, each line centred.
// Entries 0, 1 and 3: the edit dialog's hour, minute and seconds checks;
// entry 2: ora.dat could not be opened.
extern const char *const errortext[4];

// ora.dat could not be written whole; the previous file is left as it was.
extern const char *const dataFileWriteError;
// Records of ora.dat that were cut short or failed the checksum.
extern const char *const dataFileReadError;

#endif
