#pragma once
// A wizard: a dialog holding pages one at a time, with Back, Next, Finish and Cancel.
// The pages decide everything themselves: Back and Next change state only through
// PostWizardButtons (posted, so it takes effect after the handler that asked has
// returned) and SendFinishText shows Finish in place of Back and Next. Nothing here
// second-guesses the pages (no completeness rules of its own).
#include <QDialog>
#include <QPointer>
#include <QString>
#include <vector>

class CWizardPage;
class QFrame;
class QPushButton;
class QStackedWidget;

class CWizardSheet : public QDialog {
    Q_OBJECT
public:
    enum WizardButtons { kBack = 1, kNext = 2 };
    static constexpr int kIdCancel = 2;        // DoModal's result after Cancel or closing
    static constexpr int kIdWizFinish = 12325; // DoModal's result after Finish

    CWizardSheet(const QString& caption, QWidget* parent = nullptr, int firstPage = 0);

    void AddPage(CWizardPage* page);
    // Runs the wizard modally from its first page; kIdWizFinish or kIdCancel.
    int DoModal();

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CWizardPage* GetPage(int index) const { return m_pages.at(static_cast<size_t>(index)); }
    int GetActiveIndex() const { return m_nActive; }
    CWizardPage* GetActivePage() const { return m_nActive < 0 ? nullptr : GetPage(m_nActive); }

    // Back and Next enabled exactly as `flags` (kBack | kNext, or 0) say, once the
    // caller's handler has returned. Any thread.
    void PostWizardButtons(int flags);
    // Shows and enables Finish with `text` and hides Back and Next before it returns.
    // Any thread; a worker waits until the UI thread has done it.
    void SendFinishText(const QString& text);
    // While a page waits for the network: Back, Next, Cancel and the page are off and the
    // wizard does not close; button requests posted meanwhile apply when it is over.
    // UI thread only.
    void SetBusy(bool busy);
    bool IsBusy() const { return m_bBusy; }
    // Ends the wizard as Cancel does (refused while CanClose says no).
    void CloseAsCancel() { reject(); }

    QPushButton* BackButton() const { return m_pBack; }
    QPushButton* NextButton() const { return m_pNext; }
    QPushButton* FinishButton() const { return m_pFinish; }
    QPushButton* CancelButton() const { return m_pCancel; }

    // Every mouse move over the sheet or one of its pages.
    virtual void OnMouseMove() {}

public slots:
    void reject() override;

protected:
    // Once, before the first page is shown.
    virtual void OnInitDialog() {}
    // A key press before the sheet handles it; true swallows it.
    virtual bool PreTranslateKey(QKeyEvent*) { return false; }
    // False while something that the sheet must outlive is still running.
    virtual bool CanClose() { return true; }
    // Closing was asked while CanClose said no.
    virtual void OnCloseRefused() {}
    // Ends a Finish that had to wait for CanClose; call when CanClose turns true.
    void CompletePendingFinish();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SetActivePage(int index);
    void ApplyWizardButtons(int flags);
    void ApplyFinishText(const QString& text);
    void UpdateTitle();
    void OnBack();
    void OnNext();
    void OnFinish();

    QString m_strCaption;
    int m_nFirstPage;
    int m_nActive = -1;
    bool m_bStarted = false;
    bool m_bFinishPending = false;
    bool m_bBusy = false;
    int m_nBusyDepth = 0;
    QPointer<QWidget> m_pBusyFocus;
    struct ButtonStates {
        bool back = false;
        bool next = false;
        bool cancel = false;
    } m_busyButtons;
    std::vector<CWizardPage*> m_pages;
    QStackedWidget* m_pStack;
    QFrame* m_pLine;
    QPushButton* m_pBack;
    QPushButton* m_pNext;
    QPushButton* m_pFinish;
    QPushButton* m_pCancel;
};
