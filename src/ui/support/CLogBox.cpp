#include "ui/support/CLogBox.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace tamrel::ui {

CLogBox::CLogBox(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setMaximumBlockCount(0); // keep every line
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void CLogBox::AppendLine(const QString& line) {
    // Adds one block at the end; the document is never rebuilt, so a long log stays fast.
    if (m_nLines > 0 && document()->isEmpty()) {
        // Only empty lines so far: appendPlainText would reuse the first block.
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        cursor.insertText(line);
    } else {
        appendPlainText(line);
    }
    ++m_nLines;
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void CLogBox::Clear() {
    clear();
    m_nLines = 0;
}

int CLogBox::LineCount() const {
    return m_nLines;
}

QString CLogBox::Line(int index) const {
    return document()->findBlockByNumber(index).text();
}

QStringList CLogBox::Lines() const {
    QStringList lines;
    QTextBlock block = document()->begin();
    for (int i = 0; i < m_nLines && block.isValid(); ++i, block = block.next())
        lines << block.text();
    return lines;
}

bool CLogBox::LastLineVisible() const {
    const QTextBlock last = document()->lastBlock();
    const QRectF box = blockBoundingGeometry(last).translated(contentOffset());
    return box.bottom() > 0 && box.top() < viewport()->height();
}

} // namespace tamrel::ui
