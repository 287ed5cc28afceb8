#include "commands.h"

namespace {

constexpr KapcsoloLeiras list_kapcsolok[] = {{"--csv", false}};
constexpr Parancs tabla[] = {
    {"list", list_kapcsolok, 0, 1, parancs_list},
    {"diff", {}, 2, 2, parancs_diff},
};

} // namespace

std::span<const Parancs> parancsok()
{
    return tabla;
}
