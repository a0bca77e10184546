#pragma once
// The line-level pieces of the tnsnames.ora syntax: comments, entry headers and the
// parenthesised name-value form of connect descriptors.
#include <string>
#include <vector>

namespace tamrel::tns {

// The line without its comment: a '#' outside quotes runs to the end of the line.
std::string StripComment(const std::string& line);

bool IsBlank(const std::string& text);

// The aliases of an entry header "NAME[, NAME...] =" starting in column 0, and the text
// behind the '='. False when the line is not such a header.
bool ParseEntryHeader(const std::string& line, std::vector<std::string>& names, std::string& rest);

// Paren depth change of `text`, ignoring quoted parts; `minDepth` gets the lowest depth
// reached relative to the start (negative when a ')' closes more than was opened).
int ParenBalance(const std::string& text, int& minDepth);

// True when `value` is one or more "(KEYWORD = value-or-list)" groups and nothing else.
bool IsWellFormedDescriptor(const std::string& value);

// Runs of blanks outside quotes folded to one space, ends trimmed.
std::string CollapseBlanks(const std::string& text);

// A value with its surrounding quotes ('...' or "...") removed.
std::string Unquote(const std::string& value);

} // namespace tamrel::tns
