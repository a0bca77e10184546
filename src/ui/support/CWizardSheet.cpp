#include "ui/support/CWizardSheet.h"

#include "ui/support/AppIdentity.h"
#include "ui/support/CWizardPage.h"
#include "ui/support/UiThread.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

CWizardSheet::CWizardSheet(const QString& caption, QWidget* parent, int firstPage)
    : QDialog(parent), m_strCaption(caption), m_nFirstPage(firstPage) {
    setObjectName("wizardSheet");
    setMouseTracking(true);
    setWindowTitle(tamrel::ui::WindowTitle(caption));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_pStack = new QStackedWidget(this);
    m_pLine = new QFrame(this);
    m_pLine->setFrameShape(QFrame::HLine);
    m_pLine->setFrameShadow(QFrame::Sunken);
    m_pBack = new QPushButton(tr("< &Back"), this);
    m_pNext = new QPushButton(tr("&Next >"), this);
    m_pFinish = new QPushButton(tr("Finish"), this);
    m_pCancel = new QPushButton(tr("Cancel"), this);
    m_pBack->setObjectName("wizardBack");
    m_pNext->setObjectName("wizardNext");
    m_pFinish->setObjectName("wizardFinish");
    m_pCancel->setObjectName("wizardCancel");
    m_pFinish->hide();
    m_pNext->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pBack);
    buttons->addWidget(m_pNext);
    buttons->addWidget(m_pFinish);
    buttons->addSpacing(8);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pStack, 1);
    layout->addWidget(m_pLine);
    layout->addLayout(buttons);

    connect(m_pBack, &QPushButton::clicked, this, &CWizardSheet::OnBack);
    connect(m_pNext, &QPushButton::clicked, this, &CWizardSheet::OnNext);
    connect(m_pFinish, &QPushButton::clicked, this, &CWizardSheet::OnFinish);
    connect(m_pCancel, &QPushButton::clicked, this, &CWizardSheet::reject);
}

void CWizardSheet::AddPage(CWizardPage* page) {
    page->m_pSheet = this;
    m_pages.push_back(page);
    // Pages are laid out as designed: the sheet never gets smaller than its largest page.
    m_pStack->setMinimumSize(m_pStack->minimumSize().expandedTo(page->size()));
    m_pStack->addWidget(page);
}

int CWizardSheet::DoModal() {
    return exec();
}

void CWizardSheet::showEvent(QShowEvent* event) {
    if (!m_bStarted) {
        m_bStarted = true;
        OnInitDialog();
        if (!m_pages.empty())
            SetActivePage(std::clamp(m_nFirstPage, 0, GetPageCount() - 1));
    }
    QDialog::showEvent(event);
}

void CWizardSheet::SetActivePage(int index) {
    CWizardPage* page = GetPage(index);
    m_nActive = index;
    m_pStack->setCurrentWidget(page);
    UpdateTitle();
    if (!page->m_bInitialized) {
        page->m_bInitialized = true;
        page->OnInitDialog();
    }
    page->OnSetActive();
}

void CWizardSheet::UpdateTitle() {
    CWizardPage* page = GetActivePage();
    setWindowTitle(tamrel::ui::WindowTitle(page && !page->Caption().isEmpty() ? page->Caption() : m_strCaption));
}

void CWizardSheet::OnBack() {
    CWizardPage* page = GetActivePage();
    if (!page || m_nActive == 0 || page->OnWizardBack() != 0)
        return;
    SetActivePage(m_nActive - 1);
}

void CWizardSheet::OnNext() {
    CWizardPage* page = GetActivePage();
    if (!page || m_nActive + 1 >= GetPageCount() || page->OnWizardNext() != 0)
        return;
    SetActivePage(m_nActive + 1);
}

void CWizardSheet::OnFinish() {
    if (!CanClose()) {
        // Ends as soon as whatever blocks the close is over.
        m_bFinishPending = true;
        m_pFinish->setEnabled(false);
        return;
    }
    done(kIdWizFinish);
}

void CWizardSheet::CompletePendingFinish() {
    if (m_bFinishPending && CanClose()) {
        m_bFinishPending = false;
        done(kIdWizFinish);
    }
}

void CWizardSheet::reject() {
    if (m_bBusy)
        return; // the wait ends in a moment, and its page goes on then
    if (!CanClose()) {
        OnCloseRefused();
        return;
    }
    done(kIdCancel);
}

void CWizardSheet::PostWizardButtons(int flags) {
    // Posted from the UI thread itself, so a worker's request is ordered like any other.
    tamrel::ui::CallOnUiThread([this, flags] {
        QMetaObject::invokeMethod(
            this, [this, flags] { ApplyWizardButtons(flags); }, Qt::QueuedConnection);
    });
}

void CWizardSheet::ApplyWizardButtons(int flags) {
    if (m_bBusy) {
        // Applied when the wait is over.
        m_busyButtons.back = (flags & kBack) != 0;
        m_busyButtons.next = (flags & kNext) != 0;
        return;
    }
    m_pBack->setEnabled((flags & kBack) != 0);
    m_pNext->setEnabled((flags & kNext) != 0);
}

void CWizardSheet::SetBusy(bool busy) {
    // Nested waits (a page's handler that queries, called from another that does) count.
    m_nBusyDepth += busy ? 1 : -1;
    if (m_nBusyDepth != (busy ? 1 : 0))
        return;
    if (busy) {
        m_busyButtons = {.back = m_pBack->isEnabled(), .next = m_pNext->isEnabled(), .cancel = m_pCancel->isEnabled()};
        m_pBusyFocus = QApplication::focusWidget();
    }
    m_bBusy = busy;
    m_pBack->setEnabled(!busy && m_busyButtons.back);
    m_pNext->setEnabled(!busy && m_busyButtons.next);
    m_pCancel->setEnabled(!busy && m_busyButtons.cancel);
    if (CWizardPage* page = GetActivePage())
        page->setEnabled(!busy);
    // Turning the page off took the focus from the field being typed in; give it back.
    if (!busy && m_pBusyFocus)
        m_pBusyFocus->setFocus();
}

void CWizardSheet::SendFinishText(const QString& text) {
    tamrel::ui::CallOnUiThread([this, &text] { ApplyFinishText(text); });
}

void CWizardSheet::ApplyFinishText(const QString& text) {
    m_pBack->hide();
    m_pNext->hide();
    m_pFinish->setText(text);
    m_pFinish->setEnabled(true);
    m_pFinish->show();
    m_pFinish->setDefault(true);
}

void CWizardSheet::keyPressEvent(QKeyEvent* event) {
    if (PreTranslateKey(event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CWizardSheet::mouseMoveEvent(QMouseEvent* event) {
    OnMouseMove();
    QDialog::mouseMoveEvent(event);
}
