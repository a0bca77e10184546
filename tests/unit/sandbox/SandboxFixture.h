#pragma once
// A fresh sandbox home per test and helpers to connect and query through the
// wrapper classes, the way the installer uses them.
#include "db/COCISession.h"
#include "db/COCIStmt.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tamrel::test {

struct QueryRows {
    int status = 0; // first failing call's status, 0 when all went well
    std::string error;
    int code = 0;
    std::vector<std::vector<std::string>> rows;
};

class SandboxTest : public ::testing::Test {
protected:
    std::unique_ptr<COCISession> Connect(const std::string& service, const std::string& user,
                                         const std::string& password, int mode, std::string* error = nullptr);
    std::unique_ptr<COCISession> Sys(const std::string& service);
    // prepare / bind / execute / autoDefine / fetch until 100.
    QueryRows Query(COCISession& session, const std::string& sql,
                    const std::vector<std::pair<std::string, std::string>>& binds = {});
    // Runs one statement on a fresh COCIStmt: the status, and the error code and text.
    int Exec(COCISession& session, const std::string& sql, int* code = nullptr, std::string* error = nullptr);

    CTempHome m_home;
};

} // namespace tamrel::test
