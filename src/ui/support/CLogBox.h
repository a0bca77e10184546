#pragma once
// The installation log of both windows: read-only, unwrapped, every line kept, the last
// line always in view. It keeps its lines in a vector and paints only the visible ones,
// so appending costs the same however long the log already is (a text document lays out
// every new line, which made long logs slow).
#include <QAbstractScrollArea>
#include <QStringList>

#include <vector>

namespace tamrel::ui {

class CLogBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CLogBox(QWidget* parent = nullptr);

    // UI thread only; owners marshal from their workers.
    void AppendLine(const QString& line);
    // Appends `line` broken at blanks into lines that fit the box's present width, every
    // line after the first led by `indent`. A word wider than the box stays whole.
    void AppendWrapped(const QString& line, const QString& indent);
    void Clear();
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    QString Line(int index) const;
    QStringList Lines() const;
    // The whole log, lines joined by "\n" (what Ctrl+C copies).
    QString Text() const;
    // True when the last line is inside the visible area (once the view has followed).
    bool LastLineVisible();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int LineHeight() const;
    int VisibleLines() const; // lines that fit entirely
    void UpdateScrollBars();
    void MeasureWidth(const QString& line);

    void UpdateFontMeasures();
    void Refresh();

    std::vector<QString> m_lines;
    int m_nWidest = 0;          // pixels of the widest line
    int m_nLineHeight = 1;      // of the current font
    int m_nWidestGlyph = 1;     // an upper bound of one character's width
    int m_nCharWidth = 1;       // average character width
    int m_nLongestMeasured = 0; // characters of the longest line measured
    bool m_bRefreshPending = false;
};

} // namespace tamrel::ui
