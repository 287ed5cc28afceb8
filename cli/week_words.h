#ifndef CLI_WEEK_WORDS_H
#define CLI_WEEK_WORDS_H

#include <string>

// Moments of the week in the command line's Hungarian, UTF-8. Moments are
// seconds from Sunday 00:00; those past the week's end are the next week's.

// "Hétfő" (capital) or "hétfő", for day 0-6 (Sunday first).
std::string dayWord(int day, bool capital);

// "08:30", "08:30:15" with seconds; a whole day is "24:00".
std::string clockText(int secondOfDay, bool withSeconds);

// "szerda 14:20" (seconds where it has them).
std::string momentText(int moment);

// "szerda 14:20-16:00", "szombat 23:00-vasárnap 01:30", "hétfő 22:00-24:00";
// a whole week "egész héten".
std::string spanText(int start, int end);

// "a 3.", "az 1.", "az 50.": the article as the number is spoken.
std::string numberWithArticle(int n);

#endif
