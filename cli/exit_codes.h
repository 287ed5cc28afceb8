#ifndef CLI_EXIT_CODES_H
#define CLI_EXIT_CODES_H

// Exit statuses of the command line. A connection failure shares 2 with a bad
// command line: in both cases nothing reached the controller, and the message
// on standard error says what to put right.
inline constexpr int exitOk = 0;
inline constexpr int exitFailure = 1;       // damaged data, invalid clock, controller error
inline constexpr int exitUsage = 2;         // bad command line, missing file, no connection, output lost
// A signal during an exchange ends it with 128 plus the signal (interruption.h).

#endif
