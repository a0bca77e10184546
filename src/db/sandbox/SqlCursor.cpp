#include "db/sandbox/SqlCursor.h"

#include "db/sandbox/OraError.h"

#include <algorithm>

namespace tamrel::sandbox {

const Token& CSqlCursor::Peek(size_t ahead) const {
    size_t i = m_pos + ahead;
    return i < m_tokens.size() ? m_tokens[i] : m_tokens.back();
}

const Token& CSqlCursor::Next() {
    const Token& t = Peek();
    if (m_pos < m_tokens.size() - 1)
        ++m_pos;
    return t;
}

bool CSqlCursor::Accept(const char* word) {
    if (!Peek().Is(word))
        return false;
    Next();
    return true;
}

bool CSqlCursor::AcceptOp(const char* op) {
    if (!Peek().IsOp(op))
        return false;
    Next();
    return true;
}

void CSqlCursor::Expect(const char* word, int code) {
    if (!Accept(word))
        ThrowOra(AtEnd() && code != 905 ? 921 : code);
}

void CSqlCursor::ExpectOp(const char* op, int code) {
    if (!AcceptOp(op))
        ThrowOra(code);
}

bool CSqlCursor::PeekName() const {
    return Peek().kind == TokKind::Ident || Peek().kind == TokKind::QuotedIdent;
}

std::string CSqlCursor::Name(int codeIfMissing) {
    if (!PeekName())
        ThrowOra(codeIfMissing);
    const Token& t = Next();
    if (t.kind == TokKind::QuotedIdent && t.text.empty())
        ThrowOra(1741 == codeIfMissing ? 1741 : codeIfMissing);
    if (t.text.size() > 30 && t.kind == TokKind::Ident)
        ThrowOra(972);
    return t.text;
}

std::pair<std::string, std::string> CSqlCursor::QualifiedName(int codeIfMissing) {
    std::string first = Name(codeIfMissing);
    if (!Peek().IsOp("."))
        return {"", first};
    Next();
    return {first, Name(codeIfMissing)};
}

std::vector<std::string> CSqlCursor::ColumnList() {
    std::vector<std::string> cols;
    ExpectOp("(", 906);
    do {
        cols.push_back(Name(904));
        if (!Accept("ASC"))
            Accept("DESC");
    } while (AcceptOp(","));
    ExpectOp(")", 907);
    return cols;
}

void CSqlCursor::ExpectEnd() {
    if (AtEnd())
        return;
    if (Peek().IsOp(";"))
        ThrowOra(911);
    ThrowOra(933);
}

void CSqlCursor::SkipGroup() {
    int depth = 0;
    do {
        if (AtEnd())
            ThrowOra(907);
        const Token& t = Next();
        if (t.IsOp("("))
            ++depth;
        if (t.IsOp(")"))
            --depth;
    } while (depth > 0);
}

std::string CSqlCursor::TextFrom(size_t tokenIndex) const {
    if (tokenIndex >= m_tokens.size())
        return {};
    return m_sql.substr(m_tokens[tokenIndex].begin);
}

std::string CSqlCursor::TextBetween(size_t fromIndex, size_t toIndex) const {
    if (fromIndex >= m_tokens.size() || toIndex <= fromIndex)
        return {};
    size_t end = m_tokens[std::min(toIndex, m_tokens.size()) - 1].end;
    return m_sql.substr(m_tokens[fromIndex].begin, end - m_tokens[fromIndex].begin);
}

} // namespace tamrel::sandbox
