#ifndef APP_ORA_MAIN_H
#define APP_ORA_MAIN_H

// The whole program run: discard one waiting key, build the application, run it.
int oraMain();

#endif
