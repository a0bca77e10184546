#pragma once
// The list window with its wizard and its worker start under the test's control: the
// wizard's outcome is scripted (and may save an entry, as the real one does on success).
#include "config/ConfigList.h"
#include "support/GuiTestUtil.h"
#include "ui/main/CConfigAdminDlg.h"

#include <QList>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace tamrel::test {

class CScriptedConfigAdminDlg : public CConfigAdminDlg {
public:
    struct WizardCall {
        bool withEntry = false;
        ConfigEntry entry{};
        bool windowVisible = false;
    };

    std::vector<WizardCall> m_wizardCalls;
    int m_nWizardResult = QDialog::Rejected;
    std::string m_strWizardService;
    std::function<void()> m_wizardAction; // runs while the "wizard" is open
    bool m_bFailLaunch = false;

    // Initialised and shown as the application does it; false when it never appeared.
    bool OpenWindow() {
        OnInitDialog();
        show();
        return QTest::qWaitForWindowExposed(this);
    }

    QPushButton* Button(int id) { return Control<QPushButton>(this, id); }

    // New, Reconfigure, Remove, Batch Configuration, Cancel, Close.
    QList<bool> ButtonStates() {
        QList<bool> states;
        for (int id : {21303, 21308, 21306, 21328, 21307, 21309})
            states << Button(id)->isEnabled();
        return states;
    }

protected:
    int RunInstallWizard(const ConfigEntry* entry, std::string& serviceName) override {
        WizardCall call;
        call.withEntry = entry != nullptr;
        if (entry)
            call.entry = *entry;
        call.windowVisible = isVisible();
        m_wizardCalls.push_back(call);
        if (m_wizardAction)
            m_wizardAction();
        serviceName = m_strWizardService;
        return m_nWizardResult;
    }

    bool LaunchBatchWorker() override { return m_bFailLaunch ? false : CConfigAdminDlg::LaunchBatchWorker(); }
};

} // namespace tamrel::test
