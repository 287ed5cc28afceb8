// Where the tests find the tree and the build: ctest's ORA_SOURCE_DIR and
// ORA_BUILD_DIR, else the folders this build was configured with, so that
// a test executable run by hand finds ora, ora-sim and the fixtures too.
#ifndef TESTS_TEST_PLACES_H
#define TESTS_TEST_PLACES_H

#include <string>

std::string testSourceDir();
std::string testBuildDir();

#endif
