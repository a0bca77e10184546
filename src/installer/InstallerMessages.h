#pragma once
// The message boxes the installation steps show. Every text passes through the
// password scrubber first: server error texts may echo the statement that failed.
#include <initializer_list>
#include <string>

namespace tamrel::installer {

// OK button, no icon (database errors).
void ShowPlain(const std::string& text);
// OK button, error icon (missing or unreadable files, refused input).
void ShowStop(const std::string& text);
// Yes/No question without icon, No as default button; true for Yes.
bool AskYesNoDefaultNo(const std::string& text);
// Parts of a composite message joined by a blank line ("\r\n\r\n").
std::string JoinBlankLine(std::initializer_list<std::string> parts);

// ASCII case-insensitive equality and upper-casing.
bool EqualsNoCase(const std::string& a, const std::string& b);
bool StartsWithNoCase(const std::string& text, const std::string& prefix);
std::string ToUpper(std::string text);
std::string ToLower(std::string text);
std::string TrimRight(const std::string& text);
std::string Trim(const std::string& text);

} // namespace tamrel::installer
