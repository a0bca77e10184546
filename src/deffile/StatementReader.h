#pragma once
// Cuts a statement script into statements.
//
// Lines are read through a 1,024-byte buffer with ReadUnscrambledLine, so a line of more
// than 1,023 bytes is taken as several lines of at most 1,023 bytes each. Each line loses
// its trailing white space, then:
//   empty            ignored
//   starts "--@"     a marker: the whole line is a statement of its own (no LF after it);
//                    lines gathered before it without a "/" line are dropped
//   starts "--"      a comment, ignored
//   exactly "/"      ends the current statement (ignored when nothing is gathered, so a
//                    doubled "/" does not end the whole script)
//   anything else    appended to the statement, followed by one LF
// End of file ends the last statement too. Only the very start of a line counts:
// "  --" or "  /" is an ordinary statement line.
#include <cstdio>
#include <string>

namespace tamrel {

constexpr int kStatementLineBufferSize = 1024;

// Reads the next statement from `file` (a definition file opened with OpenDefinitionFile)
// into `statement`, which is emptied first. Returns true when `statement` is non-empty;
// false only at the end of the script (or on a read error).
bool ReadStatement(std::FILE* file, std::string& statement);

} // namespace tamrel
