#include "ui/main/CColorListCtrl.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

// Gives every cell its row's colours before the style draws it; selection, check
// boxes and grid lines stay the view's own.
class CRowColorDelegate : public QStyledItemDelegate {
public:
    explicit CRowColorDelegate(CColorListCtrl* list) : QStyledItemDelegate(list), m_pList(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->palette.setColor(QPalette::Text, m_pList->RowTextColor(index.row()));
        option->backgroundBrush = m_pList->RowBackgroundColor(index.row());
    }

private:
    CColorListCtrl* m_pList;
};

} // namespace

CColorListCtrl::CColorListCtrl(QWidget* parent) : QTableWidget(parent) {
    // The normal colours are read once: later changes of the system's colours do not follow.
    m_clrNormalText = palette().color(QPalette::Text);
    m_clrNormalBack = palette().color(QPalette::Base);
    setItemDelegate(new CRowColorDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setTabKeyNavigation(false); // Tab leaves the list, as in a report list
    setSortingEnabled(false);
    setWordWrap(false);
    verticalHeader()->hide();
    // Report-list rows: one line of text each.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

bool CColorListCtrl::SetRowColors(int row, const QColor& text, const QColor& background) {
    if (row < 0 || row >= rowCount())
        return false;
    m_nHighlightRow = row;
    m_clrHighlightText = text;
    m_clrHighlightBack = background;
    RedrawRow(row);
    return true;
}

bool CColorListCtrl::ResetRowColors(int row) {
    if (row < 0 || row >= rowCount())
        return false;
    m_nHighlightRow = row;
    m_clrHighlightText = m_clrNormalText;
    m_clrHighlightBack = m_clrNormalBack;
    RedrawRow(row);
    return true;
}

void CColorListCtrl::RedrawRow(int row) {
    // The row's band across every column, stretched up by one row height so the row
    // above (a highlight that just moved down) is repainted too.
    const int top = rowViewportPosition(row);
    const int height = rowHeight(row);
    const QRect band(0, top - height, viewport()->width(), 2 * height);
    viewport()->repaint(band);
}

QColor CColorListCtrl::RowTextColor(int row) const {
    return row == m_nHighlightRow ? m_clrHighlightText : m_clrNormalText;
}

QColor CColorListCtrl::RowBackgroundColor(int row) const {
    return row == m_nHighlightRow ? m_clrHighlightBack : m_clrNormalBack;
}

void CColorListCtrl::mousePressEvent(QMouseEvent* event) {
    // A click on no row clears the selection, as in a report list.
    if (!indexAt(event->position().toPoint()).isValid())
        clearSelection();
    QTableWidget::mousePressEvent(event);
}

void CColorListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    QTableWidget::mouseReleaseEvent(event);
    emit listClicked();
}
