// The simulator's command line.
#pragma once

#include "faults.h"
#include "line_settings.h"

#include <string>

namespace sim {

struct Options {
    std::string device;                    // empty: a new pseudo-terminal
    std::string link;                      // symbolic link to the pseudo-terminal
    std::string statePath = "ora-sim.state";
    std::string logPath;                   // empty: standard error
    LineSettings line;
    bool fast = false;
    Faults faults;
};

enum class ParseResult { run, help, version, error };

ParseResult parseOptions(int argc, char **argv, Options &options, std::string &error);

std::string usageText();

}   // namespace sim
