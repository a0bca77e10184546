#pragma once
// Small text rules shared by the definition-file readers and the installer steps.
// White space is the C locale's: space, tab, LF, VT, FF, CR; bytes >= 0x80 are never
// white space and are never case-converted.
#include <string>

namespace tamrel {

bool IsDefinitionSpace(char c);
void TrimTrailingSpace(std::string& text);
void TrimLeadingSpace(std::string& text);
// ASCII letters a-z to A-Z, every other byte unchanged.
void ToUpperAscii(std::string& text);

// Removes statement terminators from the end of `text`: trailing white space and "/"
// characters, and ";" too when `semicolons` is set, repeatedly, so "...;\n/\n" loses all
// four with semicolons and keeps the ";" without.
void StripStatementTerminators(std::string& text, bool semicolons);

// The part of `fileName` before its first dot ("emp_v.9i.od" -> "emp_v"); empty when the
// name has no dot. Not upper-cased: the steps do that where they need it.
std::string ObjectNameFromFileName(const std::string& fileName);

// Replaces every CR LF pair by one LF (the PL/SQL step's rule for object texts).
void ReplaceCrLfWithLf(std::string& text);

} // namespace tamrel
