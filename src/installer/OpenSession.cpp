// OpenSession: the one place that connects to a database, with fixed language settings.
#include "common/MessageService.h"
#include "db/COCISession.h"
#include "installer/CCatalogInstaller.h"
#include "res/StringIds.h"

#include <new>

namespace {

// Every session works with the same date, number, currency and sort conventions,
// whatever the client's own settings are.
const char* const kLanguageSettings[] = {
    "ALTER SESSION SET NLS_LANGUAGE='AMERICAN'",
    "ALTER SESSION SET NLS_TERRITORY='AMERICA'",
    "ALTER SESSION SET NLS_CURRENCY='$'",
    "ALTER SESSION SET NLS_ISO_CURRENCY='AMERICA'",
    "ALTER SESSION SET NLS_NUMERIC_CHARACTERS='.,'",
    "ALTER SESSION SET NLS_CALENDAR='GREGORIAN'",
    "ALTER SESSION SET NLS_DATE_FORMAT='DD-MON-YY'",
    "ALTER SESSION SET NLS_DATE_LANGUAGE='AMERICAN'",
    "ALTER SESSION SET NLS_SORT='BINARY'",
};

} // namespace

std::unique_ptr<COCISession> CCatalogInstaller::OpenSession(std::string& errorText, const std::string& user,
                                                            const std::string& password, const std::string& serviceName,
                                                            int connectMode) {
    errorText.clear();
    std::unique_ptr<COCISession> session(new (std::nothrow) COCISession());
    if (!session) {
        tamrel::ShowMessageId(tamrel::str::kCannotAllocateMemory, tamrel::MsgButtons::Ok, tamrel::MsgIcon::Stop);
        return nullptr;
    }
    session->m_bThreaded = true;
    session->setServiceName(serviceName == "(LOCAL)" ? std::string() : serviceName);
    session->setUser(user);
    session->setPassword(password);
    session->m_nConnectMode = connectMode;
    if (!tamrel::db::IsOk(session->startUp(false, false, false, false, false))) {
        errorText = session->getLastError(1);
        return nullptr;
    }
    SetSessionLanguage(*session);
    return session;
}

void CCatalogInstaller::SetSessionLanguage(COCISession& session) {
    for (const char* statement : kLanguageSettings)
        session.execute(statement, nullptr, nullptr);
}
