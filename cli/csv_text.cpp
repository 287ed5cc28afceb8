/*
 * Turns the raw bytes of a CSV file into UTF-8, picks the separator from its first line and folds
 * words for comparison. The three public functions share no state and call none of each other.
 * csvSeparator looks for plain ASCII bytes and foldedWord decodes UTF-8, so the bytes go through
 * csvUtf8 first.
 */
#include "csv_text.h"

#include "codepage/codepage.h"

namespace {

// Windows-1250 from 0x80; U+FFFD where it has no character.
constexpr char32_t windows1250[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

bool validUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        char32_t c;
        const std::size_t n = codepage::decodeUtf8(s.data() + i, s.size() - i, c);
        // A U+FFFD that really stands in the text takes three bytes, so a length of 1 at a byte
        // from 0x80 up marks one that could not be decoded.
        if (c == 0xFFFD && n == 1 && static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
        i += n;
    }
    return true;
}

// The letters a Hungarian word may carry, and the letter without the
// accent. ô, õ and û stand in for ő and ű where a character set lacks them.
char32_t withoutAccent(char32_t c)
{
    switch (c) {
    case U'á': case U'Á': return U'a';
    case U'é': case U'É': return U'e';
    case U'í': case U'Í': return U'i';
    case U'ó': case U'Ó': case U'ö': case U'Ö': case U'ő': case U'Ő':
    case U'ô': case U'Ô': case U'õ': case U'Õ': return U'o';
    case U'ú': case U'Ú': case U'ü': case U'Ü': case U'ű': case U'Ű':
    case U'û': case U'Û': return U'u';
    default: return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c;
    }
}

} // namespace

std::string csvUtf8(std::string_view bytes)
{
    // Dropped before the check, so the mark does not become three letters when the rest is read as
    // Windows-1250.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    // One bad sequence sends the whole text through the table: a lone 0xF5 becomes ő.
    if (validUtf8(bytes))
        return std::string(bytes);
    return codepage::singleByteToUtf8(bytes, windows1250);
}

char csvSeparator(std::string_view text)
{
    std::size_t comma = 0, semicolon = 0, tab = 0;
    bool quoted = false;
    for (char c : text) {
        // A doubled quote flips this twice and leaves it as it was. Separators and line breaks
        // inside quotes are passed over.
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
        else if (!quoted && c == ',')
            ++comma;
        else if (!quoted && c == ';')
            ++semicolon;
        else if (!quoted && c == '\t')
            ++tab;
    }
    // Comma wins a tie with either, semicolon a tie with tab: two semicolons, two tabs and one
    // comma give semicolon.
    if (semicolon > comma && semicolon >= tab)
        return ';';
    if (tab > comma && tab > semicolon)
        return '\t';
    return ',';
}

std::string foldedWord(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c;
        i += codepage::decodeUtf8(utf8.data() + i, utf8.size() - i, c);
        codepage::appendUtf8(out, withoutAccent(c));
    }
    return out;
}
