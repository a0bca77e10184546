#pragma once
// The desktop program's application object: prepares the process, then runs the
// configuration list window modally; when that window closes, the program ends.
#include <QApplication>

#include <memory>

namespace tamrel::ui {
class CQtMessageService;
}

class CConfigAdminApp : public QApplication {
    Q_OBJECT
public:
    CConfigAdminApp(int& argc, char** argv);
    ~CConfigAdminApp() override;

    // Start-up in its fixed order and the main window's modal run. Always false: the
    // program ends when the main window closes, without an event loop of its own. An
    // unknown TAMREL_DRIVER is said in a message box and ends it before any window.
    bool InitInstance();
    // The process's exit code after InitInstance: 0, or 2 for a usage error.
    int ExitCode() const { return m_nExitCode; }

private:
    int m_nExitCode = 0;
    std::unique_ptr<tamrel::ui::CQtMessageService> m_pMessageService;
};
