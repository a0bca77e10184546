#pragma once
// A cell of the configuration list: its tooltip is its whole text unless a fuller one was
// set (a Verify result's reason), so a text cut by a narrowed column can still be read.
#include <QTableWidgetItem>

class CListItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;

    QVariant data(int role) const override {
        if (role == Qt::ToolTipRole) {
            const QVariant tip = QTableWidgetItem::data(role);
            return tip.toString().isEmpty() ? QVariant(text()) : tip;
        }
        return QTableWidgetItem::data(role);
    }
    QTableWidgetItem* clone() const override { return new CListItem(*this); }
};
