// The list window's way into the installation wizard.
#include "ui/main/CConfigAdminDlg.h"

int CConfigAdminDlg::RunInstallWizard(const tamrel::ConfigEntry*, std::string&) {
    // The wizard is not part of this build yet: nothing is opened, as after a Cancel.
    return QDialog::Rejected;
}
