#pragma once
// Forms that values typed by an administrator must have before they enter SQL text.
#include <string>

namespace tamrel {

// A simple SQL name: a letter followed by letters, digits, "_", "$" or "#".
bool IsSimpleSqlName(const std::string& name);
// The text that names the dictionary's identifier `name` (a value read from DBA_USERS,
// DBA_TABLESPACES, ...) exactly inside a statement: the name itself when it is a simple
// upper-case name (the server upper-cases unquoted names, so nothing else is safe bare),
// else the name in double quotes. False when no form names it exactly: empty, or holding a
// double quote or a control character.
bool ExactSqlIdentifier(const std::string& name, std::string& text);
// `text` on one line, for a comment or a message: every control character becomes a space.
std::string PrintableLine(std::string text);
// A tablespace size: a whole number, optionally followed by K, M, G or T (either case).
bool IsTablespaceSize(const std::string& size);
// A datafile path that can stand inside a quoted literal: no single quote, no control
// character, not empty.
bool IsQuotableDatafilePath(const std::string& path);
// An absolute path on the server: a drive letter and a colon ("C:\..."), or a leading "/".
bool IsAbsoluteServerPath(const std::string& path);
// An Oracle ASM file name: "+", a disk group name (a letter, then letters, digits or "_"),
// and optionally "/" or "\" and the rest of the name ("+DATA", "+DATA/app/t01.dbf").
bool IsAsmFileName(const std::string& name);
// A data file a new tablespace may be given: an absolute path or an ASM name.
bool IsDatafileName(const std::string& name);

} // namespace tamrel
