/*
 * Sorts the words of a command line into operands, flags and option values by the specs the caller
 * passes in. The first word that does not fit ends the parse with a message, while what was stored
 * before it stays in out. The operands are not counted here.
 */
#include "arguments.h"

const std::string *Arguments::value(std::string_view name) const
{
    const auto it = values.find(name);
    return it == values.end() ? nullptr : &it->second;
}

std::string parseArguments(const std::vector<std::string> &args,
                           std::span<const OptionSpec> options,
                           Arguments &out)
{
    bool operandsOnly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (operandsOnly || a.size() < 2 || a[0] != '-') {
            out.operands.push_back(a);
            continue;
        }
        if (a == "--") {
            operandsOnly = true;
            continue;
        }
        const std::size_t equals = a.find('=');
        // Without '=' equals is npos and the name is the whole word; "--port=COM2" gives "--port".
        const std::string_view name = std::string_view(a).substr(0, equals);
        const OptionSpec *option = nullptr;
        for (const OptionSpec &k : options)
            if (k.name == name)
                option = &k;
        if (!option)
            return std::string("ismeretlen kapcsoló: ") + std::string(name);
        if (!option->takesValue) {
            if (equals != std::string::npos)
                return std::string("a kapcsolónak nincs értéke: ") + a;
            out.flags.insert(std::string(name));
            continue;
        }
        if (equals != std::string::npos) {
            out.values[std::string(name)] = a.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next word is the value even if it begins with '-'; ++i keeps the loop from
            // reading it again.
            out.values[std::string(name)] = args[++i];
        } else {
            return std::string("a kapcsoló értéke hiányzik: ") + a;
        }
    }
    return {};
}
