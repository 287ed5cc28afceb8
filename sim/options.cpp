/*
 * Reads the command line into an Options object, whose defaults stand for whatever is not given.
 * Each argument is split at "=" if it has one, then tried as help or version, as a plain switch,
 * and last as an option with a value, which is checked before it is stored. Tables of member
 * pointers tie the switches and the SLOT[:TIMES] options to their fields in Faults, so one loop or
 * lookup serves them all. The first error ends the parse with one message in `error`; a conflict
 * between options is looked for only after the last argument.
 */
#include "options.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string_view>

namespace sim {

namespace {

// Pairs a switch with the Faults member it sets. The member pointer names a field, not an object,
// so the table can be constant and is applied to whichever Options is being filled.
struct Switch {
    const char *name;
    bool Faults::*flag;
};

// A new on/off fault needs only its field in Faults and a row here to be parsed; the usage text is
// kept by hand.
const Switch faultSwitches[] = {
    {"--mute", &Faults::mute},
    {"--bad-clock-crc", &Faults::badClockCrc},
    {"--bad-month", &Faults::badMonth},
    {"--bad-weekday", &Faults::badWeekday},
    {"--no-echo", &Faults::noEcho},
    {"--no-89", &Faults::no89},
    {"--bad-verify", &Faults::badVerify},
    {"--bad-ack", &Faults::badAck},
};

// The gate for options with a value: a name missing here is refused as unknown, even if it stands
// in slotCountOptions. A name listed here also needs a row in slotCountOptions or a branch in
// parseOptions, or its value would be taken and then silently ignored.
const std::string_view valueOptions[] = {
    "--device", "--link", "--state", "--log", "--speed", "--format",
    "--bad-slot-crc", "--bad-start", "--noise", "--slow", "--drop-after",
    "--double-reply", "--double-reply-gap", "--late-reply", "--split-reply",
    "--stray-in-reply", "--stray-after-reply",
};

// The reply faults that take SLOT[:TIMES],...
struct SlotCountOption {
    const char *name;
    std::map<int, int> Faults::*counts;
};

// These share one syntax and one parser. --late-reply and --bad-start are left out because their
// lists differ: the first needs a number for each slot, the second takes none.
const SlotCountOption slotCountOptions[] = {
    {"--bad-slot-crc", &Faults::badSlotCrc},
    {"--double-reply", &Faults::doubleReply},
    {"--double-reply-gap", &Faults::doubleReplyGap},
    {"--split-reply", &Faults::splitReply},
    {"--stray-in-reply", &Faults::strayInReply},
    {"--stray-after-reply", &Faults::strayAfterReply},
};

}   // namespace

// Gives `run` only when the whole line was read without an error; `options` may be partly filled
// on any other result. `error` is written only along with ParseResult::error, which main relies on
// when it uses the same string for its next steps.
ParseResult parseOptions(int argc, char **argv, Options &options, std::string &error)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view value;
        bool hasValue = false;
        // --name=value as well as --name value.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            // The value is cut before `arg` is shortened, since both are views of the same text.
            // Only the first "=" splits: "--link=/tmp/a=b" gives "--link" and "/tmp/a=b". A short
            // option is not split, so "-h=1" ends as an unknown argument.
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        // Makes sure `value` is filled, from after the "=" or else from the next argument. In the
        // second case it moves `i` on, so the loop does not read the value as an option. The next
        // argument is taken whatever it looks like: "--log --fast" logs to a file named "--fast",
        // and "--log -" works for the same reason.
        const auto needValue = [&]() {
            if (hasValue)
                return true;
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            value = argv[++i];
            return true;
        };
        // Returns the result as well as setting the message, so that a check can end the parse in
        // one statement. The option's name goes in front: "--speed: '300' is not one of ...".
        const auto bad = [&](const std::string &why) {
            error = std::string(arg) + ": " + why;
            return ParseResult::error;
        };
        // Refuses "--fast=1" and the like, where the text after "=" would otherwise be dropped
        // without a word.
        const auto noValue = [&]() {
            if (hasValue) {
                error = std::string(arg) + " takes no value";
                return false;
            }
            return true;
        };

        // Help and version end the parse where they stand: "--help --bogus" prints the help, while
        // "--bogus --help" reports the unknown option.
        if (arg == "-h" || arg == "--help") {
            return noValue() ? ParseResult::help : ParseResult::error;
        }
        if (arg == "-V" || arg == "--version")
            return noValue() ? ParseResult::version : ParseResult::error;
        // A `continue` inside the inner loop would only go on to the next table row, so the match
        // is carried out of it in this flag.
        bool flagDone = false;
        for (const Switch &s : faultSwitches) {
            if (arg == s.name) {
                if (!noValue())
                    return ParseResult::error;
                // The member access s.flag binds tighter than `.*`, so this sets the field the row
                // points to. Nothing sets one back to false; giving a switch twice changes
                // nothing.
                options.faults.*s.flag = true;
                flagDone = true;
            }
        }
        if (flagDone)
            continue;
        if (arg == "--fast") {
            if (!noValue())
                return ParseResult::error;
            options.fast = true;
            continue;
        }
        // There are no positional arguments, and a bare "--" does not end the options: both are
        // refused here. "--=x" comes here too, since the split leaves "--".
        if (!arg.starts_with("--") || arg.size() == 2)
            return bad("unknown argument");
        // Tested before a value is asked for, so that a mistyped last option is reported as
        // unknown and not as lacking a value.
        if (std::find(std::begin(valueOptions), std::end(valueOptions), arg) == std::end(valueOptions))
            return bad("unknown option");

        if (!needValue())
            return ParseResult::error;
        // Catches both "--link=" and an empty next argument. Options uses an empty string to mean
        // "not given", so an empty path must not get that far.
        if (value.empty())
            return bad("empty value");
        long number = 0;
        // The list parsers write their reason here and not into `error`, so that bad() can put the
        // option's name before it.
        std::string why;
        const auto counted = std::find_if(std::begin(slotCountOptions), std::end(slotCountOptions),
                                          [&](const SlotCountOption &o) { return arg == o.name; });
        if (counted != std::end(slotCountOptions)) {
            // The counts go into the same map each time the option is given, so "--double-reply 3
            // --double-reply 3:2" asks for three doubled replies of slot 3.
            if (!parseSlotCounts(value, options.faults.*counted->counts, why))
                return bad(why);
        } else if (arg == "--device") {
            options.device = value;
        } else if (arg == "--link") {
            options.link = value;
        } else if (arg == "--state") {
            options.statePath = value;
        } else if (arg == "--log") {
            // "-" is stored as the empty path, which main takes as standard error; it also cancels
            // a --log PATH given earlier.
            options.logPath = value == "-" ? "" : std::string(value);
        } else if (arg == "--speed") {
            const auto baud = parseBaud(value);
            if (!baud)
                return bad(quoted(value) + " is not one of 600, 1200, 2400, 4800, 9600");
            options.line.baud = *baud;
        } else if (arg == "--format") {
            if (!parseFormat(value, options.line))
                return bad(quoted(value) + " is not one of 8N1, 8N2, 8E1, 8E2, 8O1, 8O2");
        } else if (arg == "--late-reply") {
            // For a slot named again, here or in a later --late-reply, the last delay holds;
            // delays are not added up.
            if (!parseSlotValues(value, 1, 60000, options.faults.lateReplyMs, why))
                return bad(why);
        } else if (arg == "--bad-start") {
            if (!parseSlotList(value, options.faults.badStart, why))
                return bad(why);
        } else if (arg == "--noise") {
            // The range starts at 1 because 0 is the field's default and means no noise. The upper
            // bound keeps the cast to int exact.
            if (!parseNumber(value, 1, 1000, number))
                return bad(quoted(value) + " is not a number of bytes 1-1000");
            options.faults.noise = static_cast<int>(number);
        } else if (arg == "--slow") {
            if (!parseNumber(value, 1, 60000, number))
                return bad(quoted(value) + " is not a delay of 1-60000 ms");
            options.faults.slowMs = static_cast<int>(number);
        } else if (arg == "--drop-after") {
            // 0 is refused because in Faults it means the line never drops. The upper bound fits a
            // 32-bit long, so the option behaves the same where long is that short.
            if (!parseNumber(value, 1, 1'000'000'000L, number))
                return bad(quoted(value) + " is not a number of bytes 1-1000000000");
            options.faults.dropAfter = number;
        }
    }
    // Left until every argument is read, so the order of --device and --link does not matter.
    if (!options.device.empty() && !options.link.empty()) {
        error = "--link is for the pseudo-terminal; with --device the program opens the device itself";
        return ParseResult::error;
    }
    return ParseResult::run;
}

// The text main prints on standard output for --help, with exit status 0.
std::string usageText()
{
    // A raw string: line breaks and quotes stand as typed, and the text starts right after the
    // opening parenthesis so that no blank line comes first. A closing parenthesis directly
    // followed by a double quote would end it early. Ranges, defaults and fault names are repeated
    // here by hand, so a change to the tables, to the limits in parseOptions or to the defaults in
    // Options has to be made here too.
    return R"(Usage: ora-sim [OPTION]...
Plays the switching controller on the far end of a serial line for the
program ora: answers its synchronisations, clock and program transfers and
SEEPROM writes the way the controller does.

It opens a pseudo-terminal and prints the path of its other end on standard
output (one line); point the program's port there, e.g. ORA_COM2=<path>.
Stop it with Ctrl-C or SIGTERM.

Line:
  --device PATH       use this serial device instead of a pseudo-terminal
  --link PATH         also make PATH a symbolic link to the pseudo-terminal
                      (replaces an old link there; removed at exit)
  --speed BAUD        600, 1200, 2400, 4800 or 9600 (default 4800)
  --format FMT        8N1, 8N2, 8E1, 8E2, 8O1 or 8O2 (default 8E2), as the
                      program's default settings
  --fast              answer at once: no line pacing, no EEPROM write time

  On a pseudo-terminal the simulator reads the speed and stop bits the
  program set on its end whenever bytes pass. A byte sent at another speed
  or number of stop bits arrives garbled, in both directions, as on a real
  line: every other bit inverted (the byte XOR 0x55), so a garbled
  synchronisation is never mistaken for one. A pseudo-terminal keeps the
  speed and the stop bits but not the parity, so parity cannot be compared
  there. On a real device the hardware garbles by itself.

  Bytes take their time on the line (1 start, 8 data, parity, stop bits,
  over the speed) in both directions: answers leave at line rate, and the
  program's bytes count as arriving at line rate.

State and log:
  --state PATH        the controller's programs, EEPROM and clock offset,
                      kept between runs (default ./ora-sim.state): a text
                      file, "ora-sim state 1", "clock-offset SECONDS", and
                      "program INDEX HEX" / "eeprom INDEX HEX" lines with
                      the 18 bytes of each slot; saved by writing a
                      temporary file and renaming it, 100 ms after a
                      change (a transfer's state is on disk 100 ms after
                      its last frame, later only while the disk lags) and
                      when the simulator stops
  --log PATH          the exchange, one line a frame: time, rx/tx, bytes in
                      hex, what they mean (default standard error; - too);
                      of a run of bytes that mean nothing, the first 32
                      and a count of the rest

  The state and the log are written by threads of their own: a slow disk
  delays them, never an answer. A line is stamped when it happens; while
  the log lags by more than 1 MiB, lines are dropped and then counted.
  SIGUSR1 asks for a line "log mark N" (N counts them), logged once nothing
  is on its way in or out and no silence is being timed: what the exchange
  so far gives is then in the log before it. SIGINT, SIGTERM and SIGHUP
  stop the simulator; it saves its state first.

Protocol:
  0x0D is answered with 0x0D, 0x01 with 0x01, and 0x0B with 0xAA and the
  clock reply. After an answered 0x01 the next 18 bytes are a frame: a
  program frame (slot index 0-49; stored, acknowledged with 0xFE), a clock
  frame (0xFF; sets the clock, 0xFE) or a SEEPROM frame (0xFC; echo of the
  slot index, 0x89 when written, 0x9A when verified). 0x80-0xB1 requests
  slot 1-50: its 8 bytes from the start minute on, with checksum.
  The frames of slot indices 1, 11 and 13 begin with 0x01, 0x0B and 0x0D:
  while a frame is due, such a byte followed by silence (no next byte
  within 2 byte times, at least 10 ms) is a resent synchronisation;
  followed at once by more bytes it begins the frame.

  A frame the program never sends gets no answer and changes nothing:
  - a wrong checksum, or byte 0 none of 0-49, 0xFF and 0xFC;
  - a program frame with a switch-on day other than 0-7 and 0xFF, a
    switch-off day above 7, an hour (0-23) or minute (0-59) that is not
    BCD or out of range, or outputs above 7; for a program in use (status
    not 0) also a start or end minute beyond the week (beyond the day with
    the every-day bit), or outputs above 7 in byte 14;
  - a clock frame with no such date or time, a weekday above 6, or bytes
    9-10 not 0;
  - a SEEPROM frame whose positions are not those of its slot index, or
    whose bytes 9-17 are not 0.
  Its 18 bytes are taken as the frame's all the same, and after it, or
  after a frame that stops short (no next byte within 10 byte times, at
  least 200 ms), nothing counts until the next synchronisation 0x0D, 0x01
  or 0x0B.

  Bytes not yet taken wait in a queue of 4096; what arrives beyond it is
  dropped, as a UART overruns, and logged once per burst. While 4096 bytes
  of answers wait for the line, nothing more is taken.

Faults:
  --mute              no answer at all
  --bad-slot-crc LIST wrong checksum in the replies of the slots in LIST,
                      a number of times each: SLOT[:TIMES][,SLOT[:TIMES]]...
                      (slot numbers 1-50, TIMES 1 when left out)
  --bad-start LIST    the replies of these slots (1-50, comma-separated)
                      start at 0x3E00 (day 11) with a right checksum
  --double-reply LIST the replies of these slots sent twice, back to back,
                      a number of times each: SLOT[:TIMES],... as above
  --double-reply-gap LIST
                      the same, the second copy after a pause of half a
                      reply (4 byte times)
  --late-reply SLOT:MS[,SLOT:MS]...
                      the next reply of each slot MS (1-60000) milliseconds
                      late; what arrives meanwhile is answered after it
  --split-reply LIST  a pause of 200 ms after the fourth byte of these
                      slots' replies (SLOT[:TIMES],...)
  --stray-in-reply LIST
                      a stray byte after the fourth byte of these slots'
                      replies (SLOT[:TIMES],...): 0xFF, or 0xFE where 0xFF
                      would leave the first eight bytes a sound reply
  --stray-after-reply LIST
                      a stray byte 0xFF right after these slots' replies
                      (SLOT[:TIMES],...)
  --bad-clock-crc     wrong checksum in the clock reply
  --bad-month         the clock reply says month 13 (right checksum)
  --bad-weekday       the clock reply says weekday 7 (right checksum)
  --no-echo           SEEPROM frames get no echo (and nothing else)
  --no-89             SEEPROM: the echo, but never 0x89
  --bad-verify        SEEPROM: the echo and 0x89, then 0x9B, not 0x9A
  --bad-ack           frames acknowledged with 0x15 instead of 0xFE
  --noise N           N noise bytes (00 FF 00 ...) before every answer
  --slow MS           every answer leaves MS milliseconds late
  --drop-after N      the line drops after N bytes received: the
                      pseudo-terminal is closed and the simulator ends

  -h, --help          this text
  -V, --version       the simulator's version

Exit status: 0 when stopped (or after --drop-after), 1 on a failure of the
system, 2 on a bad command line or state file.
)";
}

}   // namespace sim
