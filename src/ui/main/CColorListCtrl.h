#pragma once
// The list of the configuration list window: an ordinary report list whose one
// highlighted row is drawn in colours of its own (the batch run's current database).
// The highlighted row is a position, not an entry. UI thread only.
#include <QColor>
#include <QTableWidget>

class CColorListCtrl : public QTableWidget {
    Q_OBJECT
public:
    explicit CColorListCtrl(QWidget* parent = nullptr);

    // False, changing nothing, when `row` is not a row of the list.
    bool SetRowColors(int row, const QColor& text, const QColor& background);
    // Gives `row` the normal colours while it stays the highlighted row.
    bool ResetRowColors(int row);
    // Repaints `row` and the row above it at once.
    void RedrawRow(int row);

    int HighlightedRow() const { return m_nHighlightRow; }
    QColor RowTextColor(int row) const;
    QColor RowBackgroundColor(int row) const;

signals:
    // A mouse click anywhere in the list, after the selection has followed it.
    void listClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_nHighlightRow = -1;
    QColor m_clrHighlightText{0, 0, 255};
    QColor m_clrHighlightBack{255, 255, 0};
    QColor m_clrNormalText;
    QColor m_clrNormalBack;
};
