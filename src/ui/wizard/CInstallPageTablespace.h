#pragma once
// Pages 4 and 5 of the wizard: the default or the temporary tablespace of user TAMREL,
// an existing one from the list or a new one with its datafile and size, created just
// before the catalog is installed.
#include "installer/DatabaseStorage.h"
#include "installer/TablespacePlanner.h"
#include "ui/support/CWizardPage.h"

#include <QSet>
#include <QString>
#include <memory>

namespace Ui {
class Dialog21106;
}
class QListWidget;
class QListWidgetItem;

class CInstallPageTablespace : public CWizardPage {
    Q_OBJECT
public:
    explicit CInstallPageTablespace(QWidget* parent = nullptr);
    ~CInstallPageTablespace() override;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    int OnWizardNext() override;

    bool FillTablespaceList(bool temporary);
    QString GetFirstDatafile(const QString& name);
    bool IsListedTablespace(const QString& name) const;
    void UpdatePageState();
    void ShowNewTablespaceFields(bool show);
    QString GetOwnerDefaultTablespace();
    QString SuggestTemporaryTablespace();
    bool IsDatafileInDatabase(const QString& path, bool& inDatabase);
    // What the installation does with this page: the name in upper case, the trimmed path.
    tamrel::TablespaceChoice Choice() const;

    QListWidget* m_listTablespaces;
    QString m_strDatafile;
    QString m_strSize = QStringLiteral("1M");
    QString m_strTablespace;
    QString m_strSelected;
    QSet<QString> m_mapExcluded;
    bool m_bExisting = false;
    bool m_bTemporary = false;
    // Where the database puts new files, read with the list; a new tablespace's file may
    // be left empty where it names them itself.
    tamrel::DatabaseStorage m_storage;
    QString m_strSystemDatafile;   // beside which a new file is proposed
    QString m_strProposedDatafile; // what the page last wrote into the data file field

protected:
    void DoDataExchange(bool save) override;

private:
    void OnRefresh();
    void OnNewTablespaceFieldChange();
    void OnTablespaceSelChange();
    void OnTablespaceNameChange();
    QListWidgetItem* FindListed(const QString& name) const;
    // Offers the data file of a new tablespace `name`, unless one was typed.
    void ProposeDatafile(const QString& name);
    void ShowDatafile(const QString& file);

    std::unique_ptr<Ui::Dialog21106> m_ui;
};
