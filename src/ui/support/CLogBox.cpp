#include "ui/support/CLogBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaObject>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace tamrel::ui {
namespace {
constexpr int kMargin = 4;
} // namespace

CLogBox::CLogBox(QWidget* parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    UpdateFontMeasures();
    UpdateScrollBars();
}

void CLogBox::AppendLine(const QString& line) {
    m_lines.push_back(line);
    MeasureWidth(line);
    // The scroll bars and the view follow once per turn of the event loop, however many
    // lines came meanwhile.
    if (!m_bRefreshPending) {
        m_bRefreshPending = true;
        QMetaObject::invokeMethod(this, &CLogBox::Refresh, Qt::QueuedConnection);
    }
}

void CLogBox::AppendWrapped(const QString& line, const QString& indent) {
    const QFontMetrics metrics(font());
    const int room = viewport()->width() - 2 * kMargin;
    QString rest = line;
    QString lead;
    while (metrics.horizontalAdvance(lead + rest) > room) {
        // The last blank that leaves the line within the room, past the line's own indent.
        qsizetype start = 0;
        while (start < rest.size() && rest[start] == QLatin1Char(' '))
            ++start;
        qsizetype cut = -1;
        for (qsizetype blank = rest.indexOf(QLatin1Char(' '), start); blank > 0;
             blank = rest.indexOf(QLatin1Char(' '), blank + 1)) {
            if (metrics.horizontalAdvance(lead + rest.left(blank)) > room)
                break;
            cut = blank;
        }
        if (cut < 0)
            break;
        AppendLine(lead + rest.left(cut));
        rest = rest.mid(cut + 1);
        lead = indent;
    }
    AppendLine(lead + rest);
}

void CLogBox::Refresh() {
    m_bRefreshPending = false;
    UpdateScrollBars();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    viewport()->update();
}

void CLogBox::Clear() {
    m_lines.clear();
    m_nWidest = 0;
    m_nLongestMeasured = 0;
    UpdateScrollBars();
    viewport()->update();
}

QString CLogBox::Line(int index) const {
    if (index < 0 || index >= LineCount())
        return {};
    return m_lines[static_cast<size_t>(index)];
}

QStringList CLogBox::Lines() const {
    return QStringList(m_lines.begin(), m_lines.end());
}

QString CLogBox::Text() const {
    return Lines().join(QLatin1Char('\n'));
}

bool CLogBox::LastLineVisible() {
    if (m_bRefreshPending)
        Refresh();
    if (m_lines.empty())
        return true;
    const int last = LineCount() - 1;
    const int first = verticalScrollBar()->value();
    return last >= first && last < first + std::max(1, VisibleLines());
}

int CLogBox::LineHeight() const {
    return m_nLineHeight;
}

void CLogBox::UpdateFontMeasures() {
    const QFontMetrics metrics = fontMetrics();
    m_nLineHeight = std::max(1, metrics.lineSpacing());
    // Wide (CJK) characters come from fallback fonts: allow two average-width cells.
    m_nWidestGlyph = std::max({1, metrics.averageCharWidth() * 2, metrics.height()});
    m_nCharWidth = std::max(1, metrics.averageCharWidth());
}

int CLogBox::VisibleLines() const {
    return std::max(1, (viewport()->height() - 2 * kMargin) / LineHeight());
}

void CLogBox::MeasureWidth(const QString& line) {
    // Shaping a line is the costly part: measure only a line that may be the new widest,
    // one longer than every line measured so far or one with wide (non-Latin) characters.
    const bool wide = std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() > 0xFF; });
    if (line.size() <= m_nLongestMeasured && !(wide && line.size() * m_nWidestGlyph > m_nWidest))
        return;
    m_nLongestMeasured = std::max(m_nLongestMeasured, static_cast<int>(line.size()));
    m_nWidest = std::max(m_nWidest, fontMetrics().horizontalAdvance(line));
}

void CLogBox::UpdateScrollBars() {
    // Only what changed is set: every setter of a scroll bar repaints it.
    QScrollBar* vertical = verticalScrollBar();
    const int visible = VisibleLines();
    if (vertical->pageStep() != visible)
        vertical->setPageStep(visible);
    const int lastTop = std::max(0, LineCount() - visible);
    if (vertical->maximum() != lastTop || vertical->minimum() != 0)
        vertical->setRange(0, lastTop);
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    if (horizontal->pageStep() != width)
        horizontal->setPageStep(width);
    if (horizontal->singleStep() != m_nCharWidth * 4)
        horizontal->setSingleStep(m_nCharWidth * 4);
    const int overflow = std::max(0, m_nWidest + 2 * kMargin - width);
    if (horizontal->maximum() != overflow || horizontal->minimum() != 0)
        horizontal->setRange(0, overflow);
}

void CLogBox::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const QFontMetrics metrics = fontMetrics();
    const int height = LineHeight();
    const int x = kMargin - horizontalScrollBar()->value();
    int y = kMargin + metrics.ascent();
    const int bottom = viewport()->height();
    for (int index = verticalScrollBar()->value(); index < LineCount() && y - metrics.ascent() < bottom; ++index) {
        painter.drawText(x, y, m_lines[static_cast<size_t>(index)]);
        y += height;
    }
}

void CLogBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const bool atEnd = verticalScrollBar()->value() == verticalScrollBar()->maximum();
    UpdateScrollBars();
    if (atEnd)
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void CLogBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    UpdateFontMeasures();
    m_nWidest = 0;
    m_nLongestMeasured = 0;
    for (const QString& line : m_lines)
        MeasureWidth(line);
    UpdateScrollBars();
}

void CLogBox::scrollContentsBy(int, int) {
    // Repainted with the next paint, not scrolled pixel by pixel for every new line.
    viewport()->update();
}

void CLogBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(Text());
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

} // namespace tamrel::ui
