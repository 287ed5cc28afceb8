#ifndef CLI_COMMANDS_H
#define CLI_COMMANDS_H

#include <span>

#include "arguments.h"

// One command of the command line: its word, its options, how many operands
// it takes, and what runs it (with the options and operands already checked).
struct Parancs {
    const char *nev;
    std::span<const KapcsoloLeiras> kapcsolok;
    int min_operandus;
    int max_operandus;
    int (*futtat)(const Argumentumok &);
};

std::span<const Parancs> parancsok();

int parancs_list(const Argumentumok &a);
int parancs_diff(const Argumentumok &a);
int parancs_clock(const Argumentumok &a);
int parancs_send(const Argumentumok &a);
int parancs_fetch(const Argumentumok &a);
int parancs_seeprom(const Argumentumok &a);

#endif
