#ifndef CLI_CHECK_REPORT_H
#define CLI_CHECK_REPORT_H

#include <string>

#include "data/schedule_check.h"
#include "data/valid_ranges.h"

// The check's findings in the command line's Hungarian, UTF-8, one line
// each (no line break), the slot numbers first:
//   "45. program: a bekapcsolás órája 24, 0-23 lehet"
//   "3. és 45. program: a 3. kimeneten átfedés szerda 14:20-16:00 (előbb a 45. kapcsol ki, a 3. csak szerda 17:45-kor)"
std::string findingLine(const Finding &f);

// What is wrong with one field: "a bekapcsolás órája 24, 0-23 lehet".
// The CSV import gives the same reasons.
std::string rangeFaultText(const RangeFault &f);

// "07 9E 09 C9 53 00 11 DB"
std::string controllerBytesText(const unsigned char bytes[8]);

#endif
