#pragma once
// The installation log of both windows: read-only, unwrapped, every line kept, the
// last line always in view. Appending costs the same whatever the log's length.
#include <QPlainTextEdit>

namespace tamrel::ui {

class CLogBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CLogBox(QWidget* parent = nullptr);

    // UI thread only; owners marshal from their workers.
    void AppendLine(const QString& line);
    void Clear();
    int LineCount() const;
    QString Line(int index) const;
    QStringList Lines() const;
    // True when the last line is inside the visible area.
    bool LastLineVisible() const;

private:
    // An empty first line leaves the document "empty"; count lines ourselves.
    int m_nLines = 0;
};

} // namespace tamrel::ui
