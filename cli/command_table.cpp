#include "commands.h"

namespace {

constexpr KapcsoloLeiras list_kapcsolok[] = {{"--csv", false}};
// The line settings, over those of hom.cfg.
constexpr KapcsoloLeiras clock_kapcsolok[] = {
    {"--port", true}, {"--speed", true}, {"--format", true}, {"--wait", true}, {"--set", false}};
constexpr KapcsoloLeiras send_kapcsolok[] = {{"--port", true},    {"--speed", true},   {"--format", true},
                                             {"--wait", true},    {"--verify", false}, {"--yes", false}};
constexpr KapcsoloLeiras fetch_kapcsolok[] = {
    {"--port", true}, {"--speed", true}, {"--format", true}, {"--wait", true}};
constexpr KapcsoloLeiras seeprom_kapcsolok[] = {
    {"--port", true}, {"--speed", true}, {"--format", true}, {"--wait", true}, {"--yes", false}};

constexpr Parancs tabla[] = {
    {"list", list_kapcsolok, 0, 1, parancs_list},
    {"diff", {}, 2, 2, parancs_diff},
    {"clock", clock_kapcsolok, 0, 0, parancs_clock},
    {"send", send_kapcsolok, 1, 1, parancs_send},
    {"fetch", fetch_kapcsolok, 1, 1, parancs_fetch},
    {"seeprom", seeprom_kapcsolok, 0, 0, parancs_seeprom},
};

} // namespace

std::span<const Parancs> parancsok()
{
    return tabla;
}
