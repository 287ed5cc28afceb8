#ifndef LINK_UI_CONFIG_DIALOG_H
#define LINK_UI_CONFIG_DIALOG_H

#include <tvision/tv.h>

// The "Konfiguráció" dialog, built but not run: speed, port and format
// clusters, whose data record is a TConfigData. The port cluster is as tall
// as the highest COM port present; with none present it shows all four, so
// the stored port stays visible and a port can be chosen for an adapter
// plugged in later.
TDialog *createConfigDialog();

// The settings command: runs the dialog on ConfigData; on OK hands the new
// settings to the driver and returns true (the caller then saves them).
bool runConfigDialog();

#endif
