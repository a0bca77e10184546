#pragma once
// Tokenizer for the SQL and PL/SQL texts the sandbox understands.
#include <string>
#include <vector>

namespace tamrel::sandbox {

enum class TokKind { Ident, QuotedIdent, String, Number, Bind, Op, End };

struct Token {
    TokKind kind = TokKind::End;
    std::string text; // identifiers upper-cased; strings unquoted; binds without the colon, upper-cased
    size_t begin = 0; // offset of the token in the statement text
    size_t end = 0;   // one past its last character

    bool Is(const char* word) const { return kind == TokKind::Ident && text == word; }
    bool IsOp(const char* op) const { return kind == TokKind::Op && text == op; }
};

// Splits `sql` into tokens, always ending with an End token. Comments are skipped.
// Returns false (with `badOffset`) on an unterminated string or quoted identifier
// or a character that SQL does not use; the tokens before it are kept, with an End.
bool Tokenize(const std::string& sql, std::vector<Token>& tokens, size_t* badOffset = nullptr);

std::string ToUpper(std::string text);
bool EqualsNoCase(const std::string& a, const std::string& b);

} // namespace tamrel::sandbox
