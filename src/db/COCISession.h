#pragma once
// One connection to a database, through the process's driver.
#include "db/DbDriver.h"

#include <memory>
#include <string>

class CVarBindList;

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
