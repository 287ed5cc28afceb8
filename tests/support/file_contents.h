// A file's whole content, read or written at once.
#ifndef TESTS_FILE_CONTENTS_H
#define TESTS_FILE_CONTENTS_H

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

// Reports no failure: a path that cannot be opened gives an empty string, just as an empty file
// does, so a caller that must tell them apart checks first.
inline std::string readFile(const std::string &p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::string &p, const std::string &bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + p);
}

#endif
