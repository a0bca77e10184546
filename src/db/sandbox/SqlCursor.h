#pragma once
// A cursor over a statement's tokens with the small helpers each parser uses.
// Syntax errors are thrown as Oracle errors.
#include "db/sandbox/SqlLexer.h"

#include <string>
#include <utility>
#include <vector>

namespace tamrel::sandbox {

class CSqlCursor {
public:
    CSqlCursor(const std::string& sql, std::vector<Token> tokens) : m_sql(sql), m_tokens(std::move(tokens)) {}

    const Token& Peek(size_t ahead = 0) const;
    const Token& Next();
    bool AtEnd() const { return Peek().kind == TokKind::End; }
    bool PeekIs(const char* word, size_t ahead = 0) const { return Peek(ahead).Is(word); }
    bool Accept(const char* word);
    bool AcceptOp(const char* op);
    void Expect(const char* word, int code = 905);
    void ExpectOp(const char* op, int code);
    // An identifier (quoted or not). Keywords are accepted as names where Oracle would.
    std::string Name(int codeIfMissing = 903);
    bool PeekName() const;
    // `[owner.]name`; owner empty when not written.
    std::pair<std::string, std::string> QualifiedName(int codeIfMissing = 903);
    // `(col [ASC|DESC], ...)` of a key or an index: the column names.
    std::vector<std::string> ColumnList();
    // ORA-00933 unless at the end (a trailing ';' is ORA-00911, as through OCI).
    void ExpectEnd();
    // Skips a balanced parenthesised group starting at the current '('.
    void SkipGroup();
    size_t Position() const { return m_pos; }
    void Seek(size_t pos) { m_pos = pos; }
    const std::string& Sql() const { return m_sql; }
    // Raw statement text from the token at `tokenIndex` to the end (or to `endIndex`).
    std::string TextFrom(size_t tokenIndex) const;
    std::string TextBetween(size_t fromIndex, size_t toIndex) const;
    const std::vector<Token>& Tokens() const { return m_tokens; }

private:
    const std::string& m_sql;
    std::vector<Token> m_tokens;
    size_t m_pos = 0;
};

} // namespace tamrel::sandbox
