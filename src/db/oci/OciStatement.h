#pragma once
// One statement through the Oracle client: prepare, bind character values by name,
// execute, describe the select list and define every column as text, fetch one row
// at a time. It has its own error handle, so its errors never overwrite the session's.
#include "db/DbDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace tamrel::db::oci {

class COciSession;

class COciStatement : public IStatement {
public:
    explicit COciStatement(COciSession& session);
    ~COciStatement() override;
    COciStatement(const COciStatement&) = delete;
    COciStatement& operator=(const COciStatement&) = delete;

    int ExecuteDirect(const std::string& sql) override;
    int Prepare(const std::string& sql) override;
    int BindText(const std::string& placeholder, const std::string& value) override;
    int Execute() override;
    int Describe(std::vector<std::string>& columns) override;
    int Fetch(Row& row) override;
    const DbError& LastError() const override { return m_error; }

    // The session disconnects: release every handle now; later calls fail.
    void Invalidate();

private:
    struct CBind {
        std::string value;
        short indicator = 0;
    };
    struct CColumn {
        std::string name;
        std::vector<char> buffer;
        short indicator = 0;
        unsigned short length = 0;
        unsigned short code = 0;
    };

    int Fail(int rc);
    int Fail(int code, const std::string& text);
    int Succeed(int rc);
    bool Usable();
    void ReleaseStatement();
    int DefineColumns();
    int DescribeColumn(unsigned position, CColumn& column);

    COciSession* m_pSession;
    void* m_pErr = nullptr;
    void* m_pStmt = nullptr;
    unsigned short m_nType = 0;
    bool m_bExecuted = false;
    bool m_bDefined = false;
    bool m_bAtEnd = false;
    // Bound values stay where the client was told they are until the statement goes.
    std::vector<std::unique_ptr<CBind>> m_binds;
    std::vector<std::unique_ptr<CColumn>> m_columns;
    DbError m_error;
};

} // namespace tamrel::db::oci
