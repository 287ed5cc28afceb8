/*
 * Turns an errno value into UTF-8 text in the language of the user's environment, leaving the
 * process's own locale alone. The message is fetched under a temporary locale object and converted
 * from that locale's character set; when either step yields nothing, it is fetched again in the C
 * locale.
 */
#include "os/system_error.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace os {

namespace {

// text in charset as UTF-8; empty when it cannot be converted whole.
std::string toUtf8(const std::string &text, const char *charset)
{
    if (std::strcmp(charset, "UTF-8") == 0 || std::strcmp(charset, "ANSI_X3.4-1968") == 0)
        return text;
    const iconv_t cd = ::iconv_open("UTF-8", charset);
    if (cd == iconv_t(-1))
        return {};
    // Room for four output bytes, the longest UTF-8 character, per input byte: 10 bytes get 44.
    // The unused tail is cut off below.
    std::string out(text.size() * 4 + 4, '\0');
    char *in = const_cast<char *>(text.data());
    char *to = out.data();
    std::size_t inLeft = text.size(), outLeft = out.size();
    const bool whole = ::iconv(cd, &in, &inLeft, &to, &outLeft) != std::size_t(-1) && inLeft == 0;
    ::iconv_close(cd);
    if (!whole)
        return {};
    out.resize(out.size() - outLeft);
    return out;
}

std::string textIn(int errnum, const char *localeName)
{
    // LC_CTYPE decides the character set and LC_MESSAGES the language, so both come from the one
    // locale.
    const locale_t loc = ::newlocale(LC_CTYPE_MASK | LC_MESSAGES_MASK, localeName, locale_t(0));
    if (loc == locale_t(0))
        return {};
    // The translation comes in loc's character set; copied before loc goes.
    const std::string text = ::strerror_l(errnum, loc);
    const std::string charset = ::nl_langinfo_l(CODESET, loc);
    ::freelocale(loc);
    return toUtf8(text, charset.c_str());
}

} // namespace

std::string systemErrorText(int errnum)
{
    std::string text = textIn(errnum, "");
    if (text.empty())
        text = textIn(errnum, "C");
    return text;
}

} // namespace os
