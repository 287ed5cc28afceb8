/*
 * Looks up the source and build folders on each call, environment first; a variable set to nothing
 * counts as unset.
 */
#include "test_places.h"

#include <cstdlib>

namespace {

std::string fromEnvironment(const char *name, const char *configured)
{
    const char *value = std::getenv(name);
    return value && *value ? value : configured;
}

}   // namespace

std::string testSourceDir() { return fromEnvironment("ORA_SOURCE_DIR", ORA_TEST_SOURCE_DIR); }

std::string testBuildDir() { return fromEnvironment("ORA_BUILD_DIR", ORA_TEST_BUILD_DIR); }
