#ifndef APP_PORTS_FILE_BOX_H
#define APP_PORTS_FILE_BOX_H

// At start-up: the first line the ports files refused, in an error box, so
// that a port named wrong does not pass for the one meant.
void showPortsFileErrors();

#endif
