#pragma once
// One statement on a session: direct execution, or prepare / bind / execute /
// autoDefine / fetch for queries.
#include "db/COCIDefineList.h"
#include "db/DbDriver.h"

#include <memory>
#include <string>
#include <vector>

class COCISession;

class COCIStmt {
public:
    COCIStmt();
    ~COCIStmt();
    COCIStmt(const COCIStmt&) = delete;
    COCIStmt& operator=(const COCIStmt&) = delete;

    int startUp(COCISession* session, bool reserved = false); // 0 ready
    int shutDown();

    int execute(const std::string& sql); // one statement without binds
    int prepare(const std::string& sql);
    // Binds `length` bytes of `value` as character data (external type 1) to `placeholder`.
    int bind(void** bindHandle, const char* placeholder, const void* value, int length, int externalType = 1,
             void* indicator = nullptr, void* returnLength = nullptr, void* returnCode = nullptr, int reserved = 0);
    int execute(int iterations, int rowOffset, void* reserved1, void* reserved2, int mode);
    int autoDefine();
    int fetch(int rows = 1); // 0 a row, 100 no more rows, else an error

    int getSQLCode() const;
    std::string getLastError(int kind = 1) const;

    // First output column after autoDefine; null before.
    COCIDefineList* getDefineList() { return m_defines.empty() ? nullptr : m_defines.front().get(); }

private:
    int Fail(int code, const std::string& text);

    std::unique_ptr<tamrel::db::IStatement> m_pImpl;
    std::vector<std::unique_ptr<COCIDefineList>> m_defines;
    tamrel::db::DbError m_localError;
    bool m_bLocalError = false;
};
