#include "ui/wizard/FreeSpaceDelegate.h"

#include <QPainter>

namespace tamrel::ui {

void CFreeSpaceDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    const QString free = index.data(kFreeSpaceRole).toString();
    if (free.isEmpty())
        return;
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    const int margin = option.fontMetrics.horizontalAdvance(QLatin1Char(' '));
    painter->drawText(option.rect.adjusted(0, 0, -margin, 0), Qt::AlignRight | Qt::AlignVCenter, free);
    painter->restore();
}

} // namespace tamrel::ui
