// The locales the tests need beyond the machine's own.
#ifndef TESTS_TEST_LOCALES_H
#define TESTS_TEST_LOCALES_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "test_places.h"

// The Hungarian ISO-8859-2 locale of the tests, for LOCPATH: made once per build tree.
inline std::string latin2LocaleDir()
{
    static std::string dir;
    if (!dir.empty())
        return dir;
    const std::string src = testSourceDir(), build = testBuildDir();
    // The script says where it made the locale: the build, or a temporary
    // folder when the build is another user's.
    std::string cmd = std::string("bash '") + src + "/tests/make_latin2_locale.sh' '" + build + "/test-locales'";
    std::string made;
    if (std::FILE *out = popen(cmd.c_str(), "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, out))
            made += line;
        if (pclose(out) != 0)
            made.clear();
    }
    if (made.empty() || made.back() != '\n') {
        ADD_FAILURE() << cmd << " failed";
        return {};
    }
    made.pop_back();
    dir = made;
    return dir;
}

// For a child started with LOCPATH under LeakSanitizer: the C library's own
// keeping of LOCPATH's list is no leak of the program's.
inline std::pair<std::string, std::string> locpathLeakSuppression()
{
    return {"LSAN_OPTIONS", "suppressions=" + testSourceDir() + "/tests/lsan.supp:print_suppressions=0"};
}

#endif
