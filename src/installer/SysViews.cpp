// The SYS views: a view T<name> over each listed SYS object, granted to PUBLIC.
#include "db/COCISession.h"
#include "installer/CCatalogInstaller.h"
#include "installer/InstallerMessages.h"

bool CCatalogInstaller::CreateSysViews(COCISession* session) {
    return PublishSysObjects(session, true);
}

bool CCatalogInstaller::DbaIsSys() const {
    return m_pDbaSession && tamrel::installer::EqualsNoCase(m_pDbaSession->getUser(), "SYS");
}
