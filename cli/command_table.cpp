/*
 * Ties each command word to the options it accepts, its operand limits and the function that runs
 * it. The command line looks its first argument up here by name, parses the rest by that row's
 * options, checks the operand count against the two limits and then calls the function.
 */
#include "commands.h"

namespace {

constexpr OptionSpec listOptions[] = {{"--csv", false}, {"--excel", false}};
// The line settings, over those of hom.cfg.
constexpr OptionSpec clockOptions[] = {
    {"--port", true}, {"--speed", true}, {"--format", true}, {"--wait", true}, {"--set", false}};
constexpr OptionSpec sendOptions[] = {{"--port", true},    {"--speed", true},   {"--format", true},
                                      {"--wait", true},    {"--verify", false}, {"--yes", false}};
constexpr OptionSpec fetchOptions[] = {
    {"--port", true}, {"--speed", true}, {"--format", true}, {"--wait", true}};
constexpr OptionSpec seepromOptions[] = {
    {"--port", true}, {"--speed", true}, {"--format", true}, {"--wait", true}, {"--yes", false}};
constexpr OptionSpec weekOptions[] = {{"--svg", true}, {"--output", true}};
constexpr OptionSpec importOptions[] = {{"--yes", false}};
// --set COMn TARGET: the target is the operand.
constexpr OptionSpec portsOptions[] = {{"--set", true}};

// The two numbers are the least and the most operands: diff needs exactly two files, list takes
// one or none. An empty option list makes the parser accept no option for that command.
constexpr Command table[] = {
    {"list", listOptions, 0, 1, listCommand},
    {"diff", {}, 2, 2, diffCommand},
    {"clock", clockOptions, 0, 0, clockCommand},
    {"send", sendOptions, 1, 1, sendCommand},
    {"fetch", fetchOptions, 1, 1, fetchCommand},
    {"seeprom", seepromOptions, 0, 0, seepromCommand},
    {"week", weekOptions, 0, 1, weekCommand},
    {"check", {}, 0, 1, checkCommand},
    {"import", importOptions, 1, 2, importCommand},
    {"ports", portsOptions, 0, 1, portsCommand},
};

} // namespace

std::span<const Command> commands()
{
    // The span stays valid after the return because the table has static storage.
    return table;
}
