#pragma once
// One page of a CWizardSheet. The sheet calls OnInitDialog once, when the page is shown
// for the first time, and OnSetActive every time it becomes the current page; Next asks
// OnWizardNext, Back asks OnWizardBack (0 moves on, any other value stays on the page).
#include <QString>
#include <QWidget>

class CWizardSheet;

class CWizardPage : public QWidget {
    Q_OBJECT
public:
    explicit CWizardPage(QWidget* parent = nullptr);

    virtual bool OnInitDialog() { return true; }
    virtual bool OnSetActive() { return true; }
    virtual int OnWizardNext() { return 0; }
    virtual int OnWizardBack() { return 0; }

    // Moves values between the page's members and its controls (true: controls to
    // members). The page's own change handlers stay quiet meanwhile.
    void UpdateData(bool saveAndValidate = true);

    CWizardSheet* Sheet() const { return m_pSheet; }
    bool IsInitialized() const { return m_bInitialized; }

    // The caption shown in the title bar while the page is current.
    const QString& Caption() const { return m_strCaption; }
    void SetCaption(const QString& caption) { m_strCaption = caption; }

protected:
    virtual void DoDataExchange(bool /*save*/) {}
    // True inside UpdateData: change handlers return at once.
    bool IsUpdatingData() const { return m_bUpdatingData; }

    // Routes the mouse move to the sheet, which updates the cursor.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    friend class CWizardSheet;
    CWizardSheet* m_pSheet = nullptr;
    QString m_strCaption;
    bool m_bInitialized = false;
    bool m_bUpdatingData = false;
};
