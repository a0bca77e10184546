#pragma once
// The installer's phase line over a QLabel; callable from any thread.
#include "installer/ProgressDisplay.h"

#include <QLabel>
#include <QPointer>

namespace tamrel::ui {

class CQtPhaseDisplay : public IPhaseDisplay {
public:
    explicit CQtPhaseDisplay(QLabel* label) : m_pLabel(label) {}
    void SetPhaseText(const std::string& text) override;

private:
    QPointer<QLabel> m_pLabel;
};

} // namespace tamrel::ui
