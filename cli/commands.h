#ifndef CLI_COMMANDS_H
#define CLI_COMMANDS_H

#include <span>

#include "arguments.h"

// One command of the command line: its word, its options, how many operands
// it takes, and what runs it (with the options and operands already checked).
struct Command {
    const char *name;
    std::span<const OptionSpec> options;
    int minOperands;
    int maxOperands;
    int (*run)(const Arguments &);
};

std::span<const Command> commands();

int listCommand(const Arguments &a);
int diffCommand(const Arguments &a);
int clockCommand(const Arguments &a);
int sendCommand(const Arguments &a);
int fetchCommand(const Arguments &a);
int seepromCommand(const Arguments &a);
int weekCommand(const Arguments &a);
int checkCommand(const Arguments &a);
int importCommand(const Arguments &a);
int portsCommand(const Arguments &a);

#endif
