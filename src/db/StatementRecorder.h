#pragma once
// Statements recorded instead of sent: the text forms shared by the sandbox's journal
// and by a plan, so that both show a statement the same way.
#include <string>

namespace tamrel::db {

// The text with every password after IDENTIFIED BY (or IDENTIFIED BY VALUES) replaced
// by ********, so that neither a journal nor a plan ever shows one.
std::string MaskPasswords(const std::string& sql);

// A statement that only reads: its first word (after any opening parenthesis) is SELECT
// or WITH. Everything else counts as a change.
bool IsQueryStatement(const std::string& sql);

} // namespace tamrel::db
