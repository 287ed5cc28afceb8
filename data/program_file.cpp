#include "data/program_file.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/checksum.h"
#include "data/conversions.h"
#include "os/descriptor_io.h"
#include "os/replace_file.h"

using namespace rec;

namespace {

constexpr int bcd_bajtok[] = {sbeora, sbeperc, skiora, skiperc};

} // namespace

void adatfile_kep(unsigned char kep[adatfile_hossz], const unsigned char rekordok[programszam][rekordhossz])
{
    std::memset(kep, 0, adatfile_fej);
    kep[0] = 0xF0;
    kep[9] = 0x55;
    for (int i = 0; i < programszam; ++i) {
        unsigned char *r = kep + adatfile_fej + i * rekordhossz;
        std::memcpy(r, rekordok[i], rekordhossz);
        for (int b : bcd_bajtok)
            r[b] = static_cast<unsigned char>(bcd(r[b]));
    }
}

int adatfile_mentes(const char *nev, const unsigned char rekordok[programszam][rekordhossz])
{
    unsigned char kep[adatfile_hossz];
    adatfile_kep(kep, rekordok);
    switch (os::replaceFile(nev, kep, sizeof kep).status) {
    case os::ReplaceStatus::replaced:
        return MENTES_RENDBEN;
    case os::ReplaceStatus::notOpened:
        return MENTES_MEGNYITAS;
    case os::ReplaceStatus::notWritten:
        break;
    }
    return MENTES_IRAS;
}

int adatfile_betoltes(const char *nev, unsigned char rekordok[programszam][rekordhossz],
                      bool elfogadva[programszam])
{
    // Non-blocking, so that a pipe or device of that name cannot hang the
    // program; only a plain file counts as the program file.
    const int fd = ::open(nev, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    unsigned char kep[adatfile_hossz];
    const size_t hossz = os::readAll(fd, kep, sizeof kep).size;   // a read error: what came so far counts
    ::close(fd);

    int serult = 0;
    for (int j = 0; j < programszam; ++j) {
        elfogadva[j] = false;
        const size_t tol = size_t(adatfile_fej + j * rekordhossz);
        if (tol + rekordhossz > hossz) {
            ++serult;
            continue;
        }
        unsigned char r[rekordhossz];
        std::memcpy(r, kep + tol, rekordhossz);
        for (int b : bcd_bajtok)
            r[b] = static_cast<unsigned char>(decc(r[b]));
        if (!crc_vizsgal(r)) {
            ++serult;
            continue;
        }
        std::memcpy(rekordok[j], r, rekordhossz);
        elfogadva[j] = true;
    }
    return serult;
}
