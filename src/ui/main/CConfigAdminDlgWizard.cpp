// The list window's way into the installation wizard.
#include "ui/main/CConfigAdminDlg.h"

#include "common/MessageService.h"
#include "res/StringIds.h"
#include "res/StringTable.h"
#include "ui/wizard/CInstallDlg.h"

#include <algorithm>

int CConfigAdminDlg::RunInstallWizard(const tamrel::ConfigEntry* entry, std::string& serviceName) {
    CInstallDlg wizard(QString::fromStdString(tamrel::LoadStr(tamrel::str::kAppTitle)), nullptr, 0);
    CInstallPageConnection& connection = wizard.m_pageConnection;
    if (entry) {
        connection.m_strTnsName = QString::fromStdString(tamrel::ConfigFieldText(entry->szServiceName));
        connection.m_strUserName = QString::fromStdString(tamrel::ConfigFieldText(entry->szUserName));
        connection.m_nAuthMode = entry->nAuthMode;
        connection.m_bReconfigure = true;
        connection.m_passwordStorage = tamrel::EntryPasswordStorage(*entry);
        // From the list or the keyring; a keyring that cannot give it leaves the field for the user.
        std::string password, error;
        if (!tamrel::ResolveEntryPassword(*entry, password, error))
            tamrel::ShowMessage(error, tamrel::MsgButtons::Ok, tamrel::MsgIcon::Exclamation);
        connection.m_strPassword = QString::fromStdString(password);
        std::fill(password.begin(), password.end(), '\0');
    }
    const int result = wizard.DoModal();
    serviceName = connection.m_strTnsName.toStdString();
    // The plain password was read for this wizard only.
    std::fill(std::begin(m_currentEntry.szPassword), std::end(m_currentEntry.szPassword), '\0');
    return result == CWizardSheet::kIdCancel ? QDialog::Rejected : QDialog::Accepted;
}
