/*
 * Stores a palette as one owned byte array, its length in byte 0 and the entries from byte 1,
 * which copying duplicates in full.
 */
#include <tvision/views.h>

#include <cstring>

TPalette::TPalette(const char *d, ushort len) : data(new uchar[len + 1])
{
    data[0] = uchar(len);
    if (len)
        std::memcpy(data + 1, d, len);
}

TPalette::TPalette(const TPalette &tp) : data(new uchar[tp.data[0] + 1])
{
    std::memcpy(data, tp.data, tp.data[0] + 1);
}

TPalette::~TPalette()
{
    delete[] data;
}

TPalette &TPalette::operator=(const TPalette &tp)
{
    if (this != &tp) {
        // Allocated before the old array is freed, so a failed new leaves the palette intact.
        uchar *d = new uchar[tp.data[0] + 1];
        std::memcpy(d, tp.data, tp.data[0] + 1);
        delete[] data;
        data = d;
    }
    return *this;
}
