#ifndef CLI_ARGUMENTS_H
#define CLI_ARGUMENTS_H

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An option a command accepts: "--port" with a value, "--csv" without.
struct KapcsoloLeiras {
    std::string_view nev;
    bool erteket_var;
};

// What follows the command word: the options given and the operands.
struct Argumentumok {
    std::vector<std::string> operandusok;
    std::map<std::string, std::string, std::less<>> ertekek;
    std::set<std::string, std::less<>> jelzok;

    bool van(std::string_view nev) const { return jelzok.count(nev) != 0 || ertekek.count(nev) != 0; }
    // The value of an option that takes one, or nullptr when it was not given.
    const std::string *ertek(std::string_view nev) const;
};

// Splits args by the options of the command, in the conventions of Linux
// tools: "--port COM2" or "--port=COM2", options and operands in any order,
// "--" ends the options, "-" alone is an operand. An option given twice takes
// the last value. Returns an empty string, or what is wrong.
std::string argumentumok_feldolgozasa(const std::vector<std::string> &args,
                                      std::span<const KapcsoloLeiras> kapcsolok,
                                      Argumentumok &ki);

#endif
