// fdbuf: one buffer that holds either what was read ahead or what waits to
// be written, never both. The file's offset is the end of the read-ahead, or
// the start of what waits.

#include <tvision/tobjstrm.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openFlags(std::ios::openmode m)
{
    using std::ios;
    const ios::openmode io = m & (ios::in | ios::out | ios::trunc | ios::app);
    if (io == ios::in)
        return O_RDONLY;
    if (io == ios::out || io == (ios::out | ios::trunc))
        return O_WRONLY | O_CREAT | O_TRUNC;
    if (io == ios::app || io == (ios::out | ios::app))
        return O_WRONLY | O_CREAT | O_APPEND;
    if (io == (ios::in | ios::out))
        return O_RDWR;
    if (io == (ios::in | ios::out | ios::trunc))
        return O_RDWR | O_CREAT | O_TRUNC;
    if (io == (ios::in | ios::app) || io == (ios::in | ios::out | ios::app))
        return O_RDWR | O_CREAT | O_APPEND;
    return -1;
}

} // namespace

fdbuf::~fdbuf()
{
    close();
}

bool fdbuf::open(const char *name, std::ios::openmode m)
{
    if (fd >= 0 || !name)
        return false;
    int flags = openFlags(m);
    if (flags < 0)
        return false;
    // Not blocking, so a pipe without a writer cannot hold the open up; the
    // type is checked before anything is read.
    int f;
    do
        f = ::open(name, flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
    while (f < 0 && errno == EINTR);
    if (f < 0)
        return false;
    struct stat st;
    if (fstat(f, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(f, F_SETFL, flags & O_APPEND) != 0 ||
        ((m & std::ios::ate) && lseek(f, 0, SEEK_END) < 0)) {
        ::close(f);
        return false;
    }
    fd = f;
    mode = m;
    setg(nullptr, nullptr, nullptr);
    setp(nullptr, nullptr);
    return true;
}

bool fdbuf::close()
{
    if (fd < 0)
        return false;
    bool ok = writeOut();
    setg(nullptr, nullptr, nullptr);
    setp(nullptr, nullptr);
    if (::close(fd) != 0 && errno != EINTR)
        ok = false;
    fd = -1;
    mode = std::ios::openmode();
    return ok;
}

// Writes what waits; the put area is then empty (and gone).
bool fdbuf::writeOut()
{
    const char *p = pbase();
    std::size_t n = std::size_t(pptr() - pbase());
    setp(nullptr, nullptr);
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w > 0) {
            p += w;
            n -= std::size_t(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

// Forgets the read-ahead, moving the file's offset back to where reading stands.
bool fdbuf::dropIn()
{
    off_type ahead = egptr() - gptr();
    setg(nullptr, nullptr, nullptr);
    return ahead == 0 || lseek(fd, -ahead, SEEK_CUR) >= 0;
}

fdbuf::int_type fdbuf::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (fd < 0 || !(mode & std::ios::in) || !writeOut())
        return traits_type::eof();
    ssize_t n;
    do
        n = ::read(fd, area, sizeof area);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {   // the end, or a failure: either way the data ends here
        setg(nullptr, nullptr, nullptr);
        return traits_type::eof();
    }
    setg(area, area, area + n);
    return traits_type::to_int_type(*gptr());
}

fdbuf::int_type fdbuf::overflow(int_type c)
{
    if (fd < 0 || !(mode & (std::ios::out | std::ios::app)))
        return traits_type::eof();
    if (gptr() && !dropIn())
        return traits_type::eof();
    if (pbase() && !writeOut())
        return traits_type::eof();
    setp(area, area + sizeof area);
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int fdbuf::sync()
{
    if (fd < 0)
        return -1;
    if (pbase() && !writeOut())
        return -1;
    if (gptr() && !dropIn())
        return -1;
    return 0;
}

fdbuf::pos_type fdbuf::seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode)
{
    const pos_type failed = pos_type(off_type(-1));
    if (sync() != 0)
        return failed;
    int whence = dir == std::ios::beg ? SEEK_SET : dir == std::ios::cur ? SEEK_CUR : SEEK_END;
    off_t r = lseek(fd, off_t(off), whence);
    if (r < 0)
        return failed;
    return pos_type(off_type(r));
}

fdbuf::pos_type fdbuf::seekpos(pos_type pos, std::ios::openmode which)
{
    return seekoff(off_type(pos), std::ios::beg, which);
}
