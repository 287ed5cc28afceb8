#ifndef DATA_RECORD_H
#define DATA_RECORD_H

// The 18-byte switching-program record. Bytes 0-9 are what the operator
// edits, bytes 10-17 the controller's form of them (derived, see derive.h).
// In memory every byte is a plain number.

inline constexpr int recordLength = 18;   // bytes per record
inline constexpr int programCount = 50;   // slots, numbered 1 to 50

// Byte positions in the record. Scoped, since names such as `send` would
// collide with the C library; a file that uses many of them says
// `using namespace rec;`.
namespace rec {

inline constexpr int sno = 0;        // slot number 1..50
inline constexpr int sbenap = 1;     // switch-on day: 0..6 Sunday..Saturday, 7 every day, 8 empty slot
inline constexpr int sbeora = 2;     // switch-on hour
inline constexpr int sbeperc = 3;    // switch-on minute
inline constexpr int skinap = 4;     // switch-off day
inline constexpr int skiora = 5;     // switch-off hour
inline constexpr int skiperc = 6;    // switch-off minute
inline constexpr int sismet = 7;     // bits 0-1 repeat type, bits 2-7 timing seconds
inline constexpr int sismetno = 8;   // repeat count
inline constexpr int skapcs = 9;     // outputs 1..3 in bits 0..2
inline constexpr int sstart = 10;    // start minute, 2 bytes big-endian
inline constexpr int send = 12;      // end minute, 2 bytes big-endian
inline constexpr int sfut = 14;      // outputs << 4 | repeat count
inline constexpr int stimer = 15;    // timing seconds
inline constexpr int sstatus = 16;   // STATUS_ bits
inline constexpr int scrc = 17;      // checksum of bytes 10-16

} // namespace rec

inline constexpr int STATUS_USED = 1;
inline constexpr int STATUS_RUN = 2;      // carried as it comes, never set here
inline constexpr int STATUS_IDOZIT = 4;
inline constexpr int STATUS_ALLANDO = 8;
inline constexpr int STATUS_NAPI = 16;
inline constexpr int STATUS_HETI = 32;
inline constexpr int STATUS_MINDIG = 64;

#endif
