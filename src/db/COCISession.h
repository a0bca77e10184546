#pragma once
// One connection to a database, through the process's driver.
#include "db/DbDriver.h"

#include <memory>
#include <string>

class CVarBindList;
namespace tamrel::db {
class CStatementPlan;
}

class COCISession {
public:
    COCISession();
    virtual ~COCISession();
    COCISession(const COCISession&) = delete;
    COCISession& operator=(const COCISession&) = delete;

    void setServiceName(const std::string& serviceName) { m_strServiceName = serviceName; }
    void setUser(const std::string& user) { m_strUser = user; }
    void setPassword(const std::string& password);

    // Connects with the fields above; 0 means connected. The flags are reserved.
    int startUp(bool = false, bool = false, bool = false, bool = false, bool = false);
    int shutDown();

    std::string getLastError(int kind = 1) const;
    int getSQLCode() const;
    int execute(const std::string& sql, CVarBindList* binds = nullptr, void* reserved = nullptr);
    std::string getUser() const;
    int commit(int flags = 0);
    bool isSchemaAvailable(const std::string& owner, const std::string& name, bool reserved = false);

    tamrel::db::ISession& driverSession() { return *m_pImpl; }

    // A plan: from now on only queries reach the server; every other statement of this
    // connected session is added to `plan` and reported as done.
    void StartRecording(std::shared_ptr<tamrel::db::CStatementPlan> plan);
    // Instead of startUp, a session with no server behind it, as the user set above on the
    // release of `server`: it records every statement but queries, which find no rows, and
    // asks `server` whether an object exists. 0 (it cannot fail).
    int StartVirtual(std::shared_ptr<tamrel::db::CStatementPlan> plan, COCISession& server);

    // Written directly by callers before startUp.
    int m_nConnectMode = tamrel::db::kModeDefault; // 0 default, 2 SYSDBA, 4 SYSOPER
    bool m_bThreaded = false;                      // use a threaded client environment

    // Filled by startUp.
    int m_nMajorVersion = 0;
    int m_nMinorVersion = 0;
    std::string m_strVersion;

private:
    std::string m_strServiceName;
    std::string m_strUser;
    std::string m_strPassword;
    std::unique_ptr<tamrel::db::ISession> m_pImpl;
    tamrel::db::DbError m_localError;
};
