#include "ui/support/CQtProgressDisplay.h"

#include "ui/support/UiThread.h"

#include <algorithm>

namespace tamrel::ui {

void CQtProgressDisplay::SetRange(int high) {
    // The range travels in 16 bits on the installer's side; keep the same bounds.
    const int bounded = std::clamp(high, 0, 65535);
    CallOnUiThread([this, bounded] {
        if (m_pBar)
            m_pBar->setRange(0, bounded);
    });
}

void CQtProgressDisplay::SetPosition(int position) {
    CallOnUiThread([this, position] {
        if (m_pBar)
            m_pBar->setValue(std::clamp(position, m_pBar->minimum(), m_pBar->maximum()));
    });
}

void CQtProgressDisplay::Step() {
    CallOnUiThread([this] {
        if (m_pBar && m_pBar->value() < m_pBar->maximum())
            m_pBar->setValue(std::max(m_pBar->value(), 0) + 1);
    });
}

void CQtProgressDisplay::Show(bool visible) {
    CallOnUiThread([this, visible] {
        if (m_pBar)
            m_pBar->setVisible(visible);
    });
}

} // namespace tamrel::ui
