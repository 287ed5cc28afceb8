#ifndef CLI_ARGUMENTS_H
#define CLI_ARGUMENTS_H

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// An option a command accepts: "--port" with a value, "--csv" without.
struct OptionSpec {
    std::string_view name;
    bool takesValue;
};

// What follows the command word: the options given and the operands.
struct Arguments {
    std::vector<std::string> operands;
    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> flags;

    bool has(std::string_view name) const { return flags.count(name) != 0 || values.count(name) != 0; }
    // The value of an option that takes one, or nullptr when it was not given.
    const std::string *value(std::string_view name) const;
};

// Splits args by the options of the command, in the conventions of Linux
// tools: "--port COM2" or "--port=COM2", options and operands in any order,
// "--" ends the options, "-" alone is an operand. An option given twice takes
// the last value. Returns an empty string, or what is wrong.
std::string parseArguments(const std::vector<std::string> &args,
                           std::span<const OptionSpec> options,
                           Arguments &out);

#endif
