#include "data/program_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "data/checksum.h"
#include "data/conversions.h"

using namespace rec;

namespace {

constexpr int bcd_bajtok[] = {sbeora, sbeperc, skiora, skiperc};

bool mindet_ir(int fd, const unsigned char *p, size_t n)
{
    while (n > 0) {
        const ssize_t k = ::write(fd, p, n);
        if (k < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += k;
        n -= size_t(k);
    }
    return true;
}

size_t amennyit_olvas(int fd, unsigned char *p, size_t n)
{
    size_t got = 0;
    while (got < n) {
        const ssize_t k = ::read(fd, p + got, n - got);
        if (k < 0 && errno == EINTR)
            continue;
        if (k <= 0)
            break;   // end of file, or a read error: what came so far counts
        got += size_t(k);
    }
    return got;
}

// Follows a chain of symbolic links from nev to the file they name (which
// need not exist yet). False for a loop or a path too long.
bool cel_utvonal(const char *nev, char cel[PATH_MAX])
{
    if (std::snprintf(cel, PATH_MAX, "%s", nev) >= PATH_MAX)
        return false;
    for (int lepes = 0; lepes < 40; ++lepes) {
        struct stat l;
        if (::lstat(cel, &l) != 0 || !S_ISLNK(l.st_mode))
            return true;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(cel, link, sizeof link - 1);
        if (n < 0)
            return false;
        link[n] = '\0';
        const char *per = std::strrchr(cel, '/');
        char uj[PATH_MAX];
        int hossz;
        if (link[0] == '/' || !per)
            hossz = std::snprintf(uj, sizeof uj, "%s", link);
        else
            hossz = std::snprintf(uj, sizeof uj, "%.*s/%s", int(per - cel), cel, link);
        if (hossz < 0 || hossz >= PATH_MAX)
            return false;
        std::memcpy(cel, uj, size_t(hossz) + 1);
    }
    return false;
}

void mappa_szinkron(const char *cel)
{
    char mappa[PATH_MAX];
    const char *per = std::strrchr(cel, '/');
    if (!per)
        std::snprintf(mappa, sizeof mappa, ".");
    else if (per == cel)
        std::snprintf(mappa, sizeof mappa, "/");
    else
        std::snprintf(mappa, sizeof mappa, "%.*s", int(per - cel), cel);
    const int fd = ::open(mappa, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);   // the rename is already done; a folder that cannot sync changes nothing
        ::close(fd);
    }
}

// Whether the process may write a file of n bytes (RLIMIT_FSIZE).
bool fitsFileSizeLimit(size_t n)
{
    rlimit l;
    return ::getrlimit(RLIMIT_FSIZE, &l) != 0 || l.rlim_cur == RLIM_INFINITY || l.rlim_cur >= n;
}

// The folder takes no new file: overwrite the old one from its start and cut
// it to length, checking every step. Overwriting needs no new blocks, so a
// full disk can still take it; a file-size limit would stop it halfway, so
// that is asked first.
int helyben_ment(const char *cel, const unsigned char *kep)
{
    const int fd = ::open(cel, O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return MENTES_MEGNYITAS;
    if (!fitsFileSizeLimit(adatfile_hossz)) {
        ::close(fd);
        return MENTES_IRAS;
    }
    bool ok = mindet_ir(fd, kep, adatfile_hossz);
    ok = ok && ::ftruncate(fd, adatfile_hossz) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok ? MENTES_RENDBEN : MENTES_IRAS;
}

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

    char cel[PATH_MAX];
    if (!cel_utvonal(nev, cel))
        return MENTES_MEGNYITAS;
    struct stat regi;
    const bool van = ::stat(cel, &regi) == 0;
    if (!van && errno != ENOENT)
        return MENTES_MEGNYITAS;
    // What the DOS program could not open it must not replace either: a
    // folder of that name, a device, a file the operator made read-only.
    if (van && (!S_ISREG(regi.st_mode) || ::access(cel, W_OK) != 0))
        return MENTES_MEGNYITAS;

    char ideig[PATH_MAX];
    if (std::snprintf(ideig, sizeof ideig, "%s.XXXXXX", cel) >= int(sizeof ideig))
        return MENTES_MEGNYITAS;
    const int fd = ::mkstemp(ideig);
    if (fd < 0)
        return helyben_ment(cel, kep);

    // The new file gets the old one's mode and owner, or a new file's mode.
    mode_t mod;
    if (van) {
        mod = regi.st_mode & 07777;
        if (regi.st_uid != ::geteuid() || regi.st_gid != ::getegid()) {
            // Only root can give a file away; for anyone else the new file is theirs.
            const int rc = ::fchown(fd, regi.st_uid, regi.st_gid);
            (void)rc;
        }
    } else {
        const mode_t maszk = ::umask(0);
        ::umask(maszk);
        mod = 0666 & ~maszk;
    }
    // A folder whose files take no modes (a FAT stick) still takes the data.
    const int rc = ::fchmod(fd, mod);
    (void)rc;
    bool ok = mindet_ir(fd, kep, adatfile_hossz);
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(ideig, cel) == 0;
    if (!ok) {
        ::unlink(ideig);
        return MENTES_IRAS;
    }
    mappa_szinkron(cel);
    return MENTES_RENDBEN;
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
    const size_t hossz = amennyit_olvas(fd, kep, sizeof kep);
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
