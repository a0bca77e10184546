#include "ui/support/CQtPhaseDisplay.h"

#include "ui/support/UiThread.h"

namespace tamrel::ui {

void CQtPhaseDisplay::SetPhaseText(const std::string& text) {
    CallOnUiThread([this, &text] {
        if (m_pLabel)
            m_pLabel->setText(QString::fromStdString(text));
    });
}

} // namespace tamrel::ui
