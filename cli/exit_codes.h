#ifndef CLI_EXIT_CODES_H
#define CLI_EXIT_CODES_H

// Exit statuses of the command line. A connection failure shares 2 with a bad
// command line: in both cases nothing reached the controller, and the message
// on standard error says what to put right.
inline constexpr int KILEP_RENDBEN = 0;
inline constexpr int KILEP_HIBA = 1;        // damaged data, controller error
inline constexpr int KILEP_HASZNALAT = 2;   // bad command line, missing file, no connection

#endif
