#ifndef APP_ABOUT_DIALOG_H
#define APP_ABOUT_DIALOG_H

#include <tvision/tv.h>

// The information box shown once at start-up, built but not run.
TDialog *createAboutDialog();

#endif
