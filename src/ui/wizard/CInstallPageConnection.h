#pragma once
// Page 2 of the wizard: password, service name and authentication mode of the DBA
// account (user SYS, or "/" when the Oracle client's wallet names the account). Next
// opens the DBA session, checks the release and asks before an existing catalog is
// upgraded.
#include "config/ConfigEntry.h"
#include "ui/support/CWizardPage.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

namespace Ui {
class Dialog21104;
}
class QComboBox;

class CInstallPageConnection : public CWizardPage {
    Q_OBJECT
public:
    explicit CInstallPageConnection(QWidget* parent = nullptr);
    ~CInstallPageConnection() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

    // Net service names of a tnsnames.ora file, in file order, appended to `names`.
    static bool ReadTnsServiceNames(const std::string& path, QStringList& names);

    QComboBox* m_comboTnsName;
    QString m_strPassword;
    QString m_strUserName = QStringLiteral("SYS");
    QString m_strConnecting;
    int m_nAuthMode = 0;
    QString m_strInstruction1;
    QString m_strInstruction2;
    QString m_strTnsName;
    QString m_strPrevTnsName;
    QString m_strPrevPassword;
    QString m_strPrevUserName;
    // A reconfigured entry keeps its password where it kept it (set by the list window).
    bool m_bReconfigure = false;
    tamrel::PasswordStorage m_passwordStorage = tamrel::PasswordStorage::Scrambled;

protected:
    void DoDataExchange(bool save) override;

private:
    void OnCredentialsChange();
    void FitWalletBox();
    void OnWalletToggled(bool wallet);
    bool UsesWallet() const;
    bool CanGoNext() const;
    void OnFocusPassword();
    bool CheckEntryLengths();
    enum class ConnectOutcome { Failed, Declined, Proceed };
    // Connects, checks the server and asks before an existing catalog is upgraded.
    ConnectOutcome ConnectAndConfirm();
    void SelectTnsName(const QString& name);

    std::unique_ptr<Ui::Dialog21104> m_ui;
    QString m_strUserNameBeforeWallet; // put back when the wallet is unticked
};
