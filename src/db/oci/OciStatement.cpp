#include "db/oci/OciStatement.h"

#include "db/oci/OciApi.h"
#include "db/oci/OciError.h"
#include "db/oci/OciSession.h"

#include <algorithm>

namespace tamrel::db::oci {
namespace {

constexpr size_t kMaxColumnBytes = 65535;  // the returned length is 16 bits wide
constexpr size_t kTextOfScalarBytes = 128; // numbers, dates, timestamps, intervals as text

// Bytes needed for a column's text in UTF-8 (up to four bytes a character).
size_t ColumnCapacity(unsigned short type, unsigned short dataSize, unsigned short charSize) {
    switch (type) {
    case kSqltChr:
    case kSqltAfc:
        return std::min<size_t>(kMaxColumnBytes, static_cast<size_t>(charSize ? charSize : dataSize) * 4 + 1);
    case kSqltLng:
    case kSqltClob:
        return kMaxColumnBytes;
    default:
        return std::min<size_t>(kMaxColumnBytes, std::max<size_t>(kTextOfScalarBytes, dataSize * 4u + 1));
    }
}

} // namespace

COciStatement::COciStatement(COciSession& session) : m_pSession(&session) {
    int rc = session.Api().HandleAlloc(session.EnvHandle(), &m_pErr, kHtypeError, 0, nullptr);
    if (rc != kOciSuccess)
        m_pErr = nullptr;
}

COciStatement::~COciStatement() {
    if (m_pSession)
        m_pSession->Forget(this);
    Invalidate();
}

void COciStatement::Invalidate() {
    if (!m_pSession)
        return;
    ReleaseStatement();
    if (m_pErr)
        m_pSession->Api().HandleFree(m_pErr, kHtypeError);
    m_pErr = nullptr;
    m_pSession = nullptr;
}

void COciStatement::ReleaseStatement() {
    if (m_pStmt)
        m_pSession->Api().StmtRelease(m_pStmt, m_pErr, nullptr, 0, kOciDefault);
    m_pStmt = nullptr;
    m_binds.clear();
    m_columns.clear();
    m_nType = 0;
    m_bExecuted = m_bDefined = m_bAtEnd = false;
}

int COciStatement::Fail(int rc) {
    m_error = ReadError(m_pSession->Api(), m_pErr, kHtypeError, rc);
    return kStatusError;
}

int COciStatement::Fail(int code, const std::string& text) {
    m_error = {code, text};
    return kStatusError;
}

// 0 clears the last error; 1 keeps the client's information as the last error, so
// a caller that accepts "success with information" can still show it.
int COciStatement::Succeed(int rc) {
    if (rc == kOciSuccessWithInfo) {
        m_error = ReadError(m_pSession->Api(), m_pErr, kHtypeError, rc);
        return kStatusSuccessWithInfo;
    }
    m_error = {};
    return kStatusSuccess;
}

bool COciStatement::Usable() {
    if (!m_pSession)
        return Fail(3114, "ORA-03114: not connected to ORACLE"), false;
    if (!m_pErr)
        return Fail(0, "The Oracle client cannot allocate an error handle."), false;
    return true;
}

int COciStatement::ExecuteDirect(const std::string& sql) {
    int status = Prepare(sql);
    return status == kStatusSuccess ? Execute() : status;
}

int COciStatement::Prepare(const std::string& sql) {
    if (!Usable())
        return kStatusError;
    ReleaseStatement();
    const COciApi& api = m_pSession->Api();
    int rc = api.StmtPrepare2(m_pSession->ServiceContext(), &m_pStmt, m_pErr, sql.c_str(),
                              static_cast<unsigned>(sql.size()), nullptr, 0, kNtvSyntax, kOciDefault);
    if (rc != kOciSuccess && rc != kOciSuccessWithInfo) {
        Fail(rc);
        if (m_pStmt)
            api.StmtRelease(m_pStmt, m_pErr, nullptr, 0, kOciDefault);
        m_pStmt = nullptr;
        return kStatusError;
    }
    rc = api.AttrGet(m_pStmt, kHtypeStmt, &m_nType, nullptr, kAttrStmtType, m_pErr);
    if (rc != kOciSuccess)
        return Fail(rc);
    return Succeed(kOciSuccess);
}

int COciStatement::BindText(const std::string& placeholder, const std::string& value) {
    if (!Usable())
        return kStatusError;
    if (!m_pStmt)
        return Fail(0, "No statement is prepared.");
    auto bind = std::make_unique<CBind>();
    bind->value = value;
    void* handle = nullptr;
    // A new bind of the same name replaces the old one; its value stays alive with it.
    int rc = m_pSession->Api().BindByName(
        m_pStmt, &handle, m_pErr, placeholder.c_str(), static_cast<int>(placeholder.size()), bind->value.data(),
        static_cast<int>(bind->value.size()), kSqltChr, &bind->indicator, nullptr, nullptr, 0, nullptr, kOciDefault);
    m_binds.push_back(std::move(bind));
    if (rc != kOciSuccess)
        return Fail(rc);
    return Succeed(rc);
}

int COciStatement::Execute() {
    if (!Usable())
        return kStatusError;
    if (!m_pStmt)
        return Fail(0, "No statement is prepared.");
    m_columns.clear();
    m_bDefined = m_bAtEnd = false;
    // A query runs with no rows fetched yet; anything else exactly once.
    unsigned iterations = m_nType == kStmtSelect ? 0 : 1;
    int rc = m_pSession->Api().StmtExecute(m_pSession->ServiceContext(), m_pStmt, m_pErr, iterations, 0, nullptr,
                                           nullptr, kOciDefault);
    m_bExecuted = rc == kOciSuccess || rc == kOciSuccessWithInfo;
    if (!m_bExecuted)
        return Fail(rc);
    return Succeed(rc);
}

int COciStatement::Describe(std::vector<std::string>& columns) {
    columns.clear();
    if (!Usable())
        return kStatusError;
    if (!m_bExecuted)
        return Fail(0, "The statement has not been executed.");
    if (!m_bDefined) {
        if (int status = DefineColumns(); status != kStatusSuccess)
            return status;
    }
    for (const auto& column : m_columns)
        columns.push_back(column->name);
    return kStatusSuccess;
}

int COciStatement::DefineColumns() {
    const COciApi& api = m_pSession->Api();
    unsigned count = 0;
    int rc = api.AttrGet(m_pStmt, kHtypeStmt, &count, nullptr, kAttrParamCount, m_pErr);
    if (rc != kOciSuccess)
        return Fail(rc);
    m_columns.clear();
    for (unsigned position = 1; position <= count; ++position) {
        auto column = std::make_unique<CColumn>();
        if (int status = DescribeColumn(position, *column); status != kStatusSuccess)
            return status;
        void* define = nullptr;
        rc = api.DefineByPos(m_pStmt, &define, m_pErr, position, column->buffer.data(),
                             static_cast<int>(column->buffer.size()), kSqltChr, &column->indicator, &column->length,
                             &column->code, kOciDefault);
        if (rc != kOciSuccess)
            return Fail(rc);
        m_columns.push_back(std::move(column));
    }
    m_bDefined = true;
    return Succeed(kOciSuccess);
}

int COciStatement::DescribeColumn(unsigned position, CColumn& column) {
    const COciApi& api = m_pSession->Api();
    void* param = nullptr;
    int rc = api.ParamGet(m_pStmt, kHtypeStmt, m_pErr, &param, position);
    if (rc != kOciSuccess)
        return Fail(rc);
    char* name = nullptr;
    unsigned nameLength = 0;
    unsigned short type = 0, dataSize = 0, charSize = 0;
    rc = api.AttrGet(param, kDtypeParam, &name, &nameLength, kAttrName, m_pErr);
    if (rc == kOciSuccess)
        rc = api.AttrGet(param, kDtypeParam, &type, nullptr, kAttrDataType, m_pErr);
    if (rc == kOciSuccess)
        rc = api.AttrGet(param, kDtypeParam, &dataSize, nullptr, kAttrDataSize, m_pErr);
    // Only character columns have a size in characters.
    if (rc == kOciSuccess && (type == kSqltChr || type == kSqltAfc))
        rc = api.AttrGet(param, kDtypeParam, &charSize, nullptr, kAttrCharSize, m_pErr);
    if (rc == kOciSuccess && name)
        column.name.assign(name, nameLength);
    int status = rc == kOciSuccess ? kStatusSuccess : Fail(rc);
    api.DescriptorFree(param, kDtypeParam);
    column.buffer.assign(ColumnCapacity(type, dataSize, charSize), '\0');
    return status;
}

int COciStatement::Fetch(Row& row) {
    row.clear();
    if (!Usable())
        return kStatusError;
    if (!m_bExecuted)
        return Fail(0, "The statement has not been executed.");
    // The client cancels the cursor at its end; asking again would be out of sequence.
    if (m_bAtEnd)
        return m_error = {}, kStatusNoData;
    if (!m_bDefined) {
        if (int status = DefineColumns(); status != kStatusSuccess)
            return status;
    }
    int rc = m_pSession->Api().StmtFetch2(m_pStmt, m_pErr, 1, kFetchNext, 0, kOciDefault);
    if (rc == kOciNoData) {
        m_bAtEnd = true;
        m_error = {};
        return kStatusNoData;
    }
    if (rc != kOciSuccess && rc != kOciSuccessWithInfo)
        return Fail(rc);
    for (const auto& column : m_columns) {
        if (column->indicator == kIndNull)
            row.emplace_back(std::nullopt);
        else
            row.emplace_back(std::string(column->buffer.data(), column->length));
    }
    // With information means a value did not fit its buffer: the caller sees the row and the warning.
    return Succeed(rc);
}

} // namespace tamrel::db::oci
