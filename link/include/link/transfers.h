#ifndef LINK_TRANSFERS_H
#define LINK_TRANSFERS_H

// The controller operations behind the buttons of the controller dialog.
// Each returns 0 when it ran to its end and -1 when it was cancelled or
// failed; the dialog does not look at the result.

int read_date();       // read the controller's clock and show it
int write_date();      // set the controller's clock from the PC's
int write_prog();      // send the 50 programs of SerData
int read_prog();       // read the 50 programs into SerData
int write_seeprom();   // make the controller store its programs in its EEPROM

#endif
