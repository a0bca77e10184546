#include "CConfigAdminApp.h"

#include "common/HomeDirectory.h"
#include "common/MessageService.h"
#include "config/ConfigList.h"
#include "db/CSQLNet.h"
#include "db/DbDriver.h"
#include "installer/SetupReport.h"
#include "ui/main/CConfigAdminDlg.h"
#include "ui/support/AppIdentity.h"
#include "ui/support/CQtMessageService.h"
#include "ui/support/Translation.h"

#include <filesystem>
#include <system_error>

CConfigAdminApp::CConfigAdminApp(int& argc, char** argv) : QApplication(argc, argv) {
    // The program's own title, whatever its file is called: the caption of message boxes.
    setApplicationName(QString::fromLatin1(tamrel::ui::kAppTitle));
    setWindowIcon(tamrel::ui::AppIcon());
    // Lets the desktop match the windows to the installed menu entry and its icon: the name of
    // packaging/org.tamrel.ConfigAdmin.desktop without its extension.
    setDesktopFileName(QStringLiteral("org.tamrel.ConfigAdmin"));
    m_pMessageService = std::make_unique<tamrel::ui::CQtMessageService>();
}

CConfigAdminApp::~CConfigAdminApp() = default;

bool CConfigAdminApp::InitInstance() {
    // A misspelt driver must not fall back to the sandbox unnoticed.
    if (std::string error = tamrel::db::DriverSettingError(); !error.empty()) {
        tamrel::ShowMessage(error, tamrel::MsgButtons::Ok, tamrel::MsgIcon::Stop);
        m_nExitCode = 2;
        return false;
    }
    // Sockets need no start-up here; the client's tnsnames lookup warms up the driver.
    (void)CSQLNet::GetTnsNamesFile(nullptr);
    // Every relative path resolves in the home directory, wherever the program was started.
    std::error_code ec;
    std::filesystem::current_path(tamrel::HomeDirectory(), ec);
    tamrel::AdoptSeedFile();
    tamrel::ui::InstallLanguage(*this);
    // A client that was asked for and cannot be used is said now, not at the first
    // connection: which library, where it was looked for, how to make it known.
    if (std::string why = tamrel::ClientUnusableText(tamrel::ReadSetupReport()); !why.empty())
        tamrel::ShowMessage(tr("The Oracle client cannot be used, so no database can be reached. Help > Oracle "
                               "Client shows the whole setup.")
                                    .toStdString() +
                                "\n\n" + why,
                            tamrel::MsgButtons::Ok, tamrel::MsgIcon::Exclamation);
    {
        CConfigAdminDlg dialog;
        dialog.DoModal();
    }
    return false;
}
