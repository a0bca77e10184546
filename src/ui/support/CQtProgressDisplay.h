#pragma once
// The installer's progress bar over a QProgressBar; callable from any thread.
#include "installer/ProgressDisplay.h"

#include <QPointer>
#include <QProgressBar>

namespace tamrel::ui {

class CQtProgressDisplay : public IProgressDisplay {
public:
    explicit CQtProgressDisplay(QProgressBar* bar) : m_pBar(bar) {}
    void SetRange(int high) override;
    void SetPosition(int position) override;
    void Step() override;
    void Show(bool visible) override;

private:
    QPointer<QProgressBar> m_pBar;
};

} // namespace tamrel::ui
