// The faults the simulator can be told to commit, each a command-line switch.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace sim {

struct Faults {
    bool mute = false;                 // no answer at all
    std::map<int, int> badSlotCrc;     // slot number 1-50: replies still to damage
    std::set<int> badStart;            // slot numbers whose replies start at 0x3E00
    bool badClockCrc = false;
    bool badMonth = false;             // the clock reply says month 13
    bool badWeekday = false;           // the clock reply says weekday 7
    bool noEcho = false;               // a SEEPROM frame gets no answer at all
    bool no89 = false;                 // echo, then nothing
    bool badVerify = false;            // echo, 0x89, then not 0x9A
    bool badAck = false;               // frames acknowledged with 0x15
    // Slot number 1-50: replies still to send faulty, each fault once a reply.
    std::map<int, int> doubleReply;    // sent twice, back to back
    std::map<int, int> doubleReplyGap; // sent twice, half a reply's time apart
    std::map<int, int> lateReplyMs;    // the next reply this many ms late (once)
    std::map<int, int> splitReply;     // a 200 ms pause after its fourth byte
    std::map<int, int> strayInReply;   // a stray byte after its fourth byte
    std::map<int, int> strayAfterReply;// a stray byte after it
    int noise = 0;                     // noise bytes before every answer
    int slowMs = 0;                    // every answer leaves this much later
    long dropAfter = 0;                // hang up after that many bytes received; 0 never
};

constexpr int badAckByte = 0x15;
constexpr int badVerifyByte = 0x9B;
constexpr int badMonthByte = 0x13;
constexpr int badWeekdayByte = 7;
constexpr int strayByte = 0xFF;
constexpr int splitPauseMs = 200;

// "3", "3:2", "3:2,7,12:3": slot numbers 1-50, each with the number of
// replies to damage (1 when left out). Adds to `into`.
bool parseSlotCounts(std::string_view text, std::map<int, int> &into, std::string &error);
// "3:850" or "3:850,7:2000": slot numbers 1-50, each with a number within
// [low, high]. Sets it in `into`.
bool parseSlotValues(std::string_view text, long low, long high, std::map<int, int> &into, std::string &error);
// "4" or "4,9": slot numbers 1-50. Adds to `into`.
bool parseSlotList(std::string_view text, std::set<int> &into, std::string &error);

// A whole decimal number within [low, high].
bool parseNumber(std::string_view text, long low, long high, long &value);

// The text in single quotes, as a message shows a value it rejects.
std::string quoted(std::string_view text);

}   // namespace sim
