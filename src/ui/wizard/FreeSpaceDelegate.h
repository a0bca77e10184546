#pragma once
// Draws a tablespace list entry with its free space at the right, in a quieter colour.
// The entry's text stays the tablespace's name: the pages read it back as the choice.
#include <QStyledItemDelegate>

namespace tamrel::ui {

// The role holding an entry's free-space text ("5.1 MB free"); empty when unknown.
inline constexpr int kFreeSpaceRole = Qt::UserRole + 1;

class CFreeSpaceDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace tamrel::ui
