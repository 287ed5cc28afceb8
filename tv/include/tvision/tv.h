// The framework's umbrella header. Programs define the usual Uses_ macros
// before including it; every class is declared whichever they name, so a
// missing macro never breaks a build.
#ifndef TVISION_TV_H
#define TVISION_TV_H

#include <tvision/ttypes.h>
#include <tvision/objects.h>
#include <tvision/tkeys.h>
#include <tvision/system.h>
#include <tvision/views.h>
#include <tvision/dialogs.h>
#include <tvision/app.h>

#if __has_include(<tvision/collections.h>)
#include <tvision/collections.h>
#endif
#if __has_include(<tvision/menus.h>)
#include <tvision/menus.h>
#endif
#if __has_include(<tvision/button.h>)
#include <tvision/button.h>
#endif
#if __has_include(<tvision/cluster.h>)
#include <tvision/cluster.h>
#endif
#if __has_include(<tvision/inputline.h>)
#include <tvision/inputline.h>
#endif
#if __has_include(<tvision/stattext.h>)
#include <tvision/stattext.h>
#endif
#if __has_include(<tvision/scrollbar.h>)
#include <tvision/scrollbar.h>
#endif
#if __has_include(<tvision/scroller.h>)
#include <tvision/scroller.h>
#endif
#if __has_include(<tvision/lists.h>)
#include <tvision/lists.h>
#endif
#if __has_include(<tvision/msgbox.h>)
#include <tvision/msgbox.h>
#endif
#if __has_include(<tvision/tobjstrm.h>)
#include <tvision/tobjstrm.h>
#endif
#if __has_include(<tvision/helpbase.h>)
#include <tvision/helpbase.h>
#endif
#if __has_include(<tvision/help.h>)
#include <tvision/help.h>
#endif

#endif
