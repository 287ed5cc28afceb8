#ifndef OS_SYSTEM_ERROR_H
#define OS_SYSTEM_ERROR_H

#include <string>

namespace os {

// The C library's text for errno value errnum in UTF-8, in the language of
// the environment's locale (LC_ALL, LC_MESSAGES, LANG) where the C library
// has that translation (Debian's libc-l10n), else in English. The catalogue
// gives it in the locale's character set; it is converted here, so that a
// Hungarian sentence around it stays UTF-8 whatever that set is.
std::string systemErrorText(int errnum);

} // namespace os

#endif
