#pragma once
// The program's user-visible texts, looked up by their resource number.
#include <functional>
#include <string>

namespace tamrel {

// English text of string `id`, or nullptr when the table has no such string.
const char* EnglishString(int id);

// Translated text of string `id` (English when no translator is installed or it
// returns nothing); empty for an unknown id.
std::string LoadStr(int id);

// `LoadStr(id)` with its "%s" (or "%d") placeholders replaced in order by `args`.
std::string FormatStr(int id, std::initializer_list<std::string> args);
// The same for any format text.
std::string FormatText(const std::string& format, std::initializer_list<std::string> args);

// A front end installs a translator: given the id and the English text, it returns
// the text to show (or an empty string to keep the English one). Pass nullptr to remove.
using StringTranslator = std::function<std::string(int id, const char* english)>;
void SetStringTranslator(StringTranslator translator);

// Every id of the table, ascending (for translation tools and tests).
const int* StringIds(int* count);

} // namespace tamrel
