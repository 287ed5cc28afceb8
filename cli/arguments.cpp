#include "arguments.h"

const std::string *Argumentumok::ertek(std::string_view nev) const
{
    const auto it = ertekek.find(nev);
    return it == ertekek.end() ? nullptr : &it->second;
}

std::string argumentumok_feldolgozasa(const std::vector<std::string> &args,
                                      std::span<const KapcsoloLeiras> kapcsolok,
                                      Argumentumok &ki)
{
    bool csak_operandus = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (csak_operandus || a.size() < 2 || a[0] != '-') {
            ki.operandusok.push_back(a);
            continue;
        }
        if (a == "--") {
            csak_operandus = true;
            continue;
        }
        const std::size_t egyenlo = a.find('=');
        const std::string_view nev = std::string_view(a).substr(0, egyenlo);
        const KapcsoloLeiras *leiras = nullptr;
        for (const KapcsoloLeiras &k : kapcsolok)
            if (k.nev == nev)
                leiras = &k;
        if (!leiras)
            return std::string("ismeretlen kapcsoló: ") + std::string(nev);
        if (!leiras->erteket_var) {
            if (egyenlo != std::string::npos)
                return std::string("a kapcsolónak nincs értéke: ") + a;
            ki.jelzok.insert(std::string(nev));
            continue;
        }
        if (egyenlo != std::string::npos) {
            ki.ertekek[std::string(nev)] = a.substr(egyenlo + 1);
        } else if (i + 1 < args.size()) {
            ki.ertekek[std::string(nev)] = args[++i];
        } else {
            return std::string("a kapcsoló értéke hiányzik: ") + a;
        }
    }
    return {};
}
