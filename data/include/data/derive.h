#ifndef DATA_DERIVE_H
#define DATA_DERIVE_H

// Computes the controller bytes 10-17 of an 18-byte record from bytes 0-9:
// start and end minute, outputs and count, timing seconds, status, checksum.
// Timing seconds (bits 2-7 of sismet) are dropped unless the switch-off day
// and time equal the switch-on ones. Bytes 0-9 are not range-checked.
void deriveControllerBytes(unsigned char *record);

#endif
