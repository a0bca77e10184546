#include "ui/support/AppIdentity.h"

#include "db/DbDriver.h"
#include "res/StringIds.h"
#include "res/StringTable.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tamrel::ui {
namespace {

const QColor kNavy(0x1f, 0x3a, 0x68);
const QColor kTeal(0x2a, 0x9d, 0x8f);
const QColor kSand(0xe9, 0xc4, 0x6a);

// A database drum: the program's emblem, drawn at any size.
void DrawDrum(QPainter& p, const QRectF& box, const QColor& body, const QColor& rim) {
    const qreal ellipse = box.height() * 0.22;
    QPainterPath path;
    path.moveTo(box.left(), box.top() + ellipse / 2);
    path.lineTo(box.left(), box.bottom() - ellipse / 2);
    path.arcTo(QRectF(box.left(), box.bottom() - ellipse, box.width(), ellipse), 180, 180);
    path.lineTo(box.right(), box.top() + ellipse / 2);
    path.arcTo(QRectF(box.left(), box.top(), box.width(), ellipse), 0, 180);
    p.setPen(QPen(rim, qMax<qreal>(1.0, box.width() / 24)));
    p.setBrush(body);
    p.drawPath(path);
    p.setBrush(rim);
    p.drawEllipse(QRectF(box.left(), box.top(), box.width(), ellipse));
    p.setBrush(Qt::NoBrush);
    for (int band = 1; band <= 2; ++band) {
        const qreal y = box.top() + (box.height() - ellipse) * band / 3.0;
        p.drawArc(QRectF(box.left(), y, box.width(), ellipse), 180 * 16, 180 * 16);
    }
}

// A check mark over the drum: the catalog is in place.
void DrawCheck(QPainter& p, const QRectF& box, const QColor& colour) {
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.10, box.top() + box.height() * 0.55);
    tick.lineTo(box.left() + box.width() * 0.40, box.top() + box.height() * 0.85);
    tick.lineTo(box.left() + box.width() * 0.92, box.top() + box.height() * 0.18);
    p.setPen(QPen(colour, box.width() * 0.16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

QPixmap IconPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    DrawDrum(p, QRectF(size * 0.10, size * 0.08, size * 0.62, size * 0.84), kNavy, kTeal);
    DrawCheck(p, QRectF(size * 0.45, size * 0.45, size * 0.52, size * 0.50), kSand);
    return pixmap;
}

} // namespace

QString WindowTitle(const QString& title) {
    if (tamrel::db::IsSandboxActive())
        return title + QStringLiteral(" [Sandbox]");
    return title;
}

QLabel* CreateSandboxNote(QWidget* parent) {
    const std::string notice = tamrel::db::SandboxByDefaultNotice();
    if (notice.empty())
        return nullptr;
    auto* note =
        new QLabel(QString::fromStdString(tamrel::FormatStr(tamrel::str::kSandboxByDefault, {notice})), parent);
    note->setObjectName(QStringLiteral("sandboxNote"));
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->setTextInteractionFlags(Qt::TextSelectableByMouse);
    note->setFrameShape(QFrame::StyledPanel);
    note->setMargin(4);
    note->setAutoFillBackground(true);
    note->setBackgroundRole(QPalette::ToolTipBase);
    note->setForegroundRole(QPalette::ToolTipText);
    return note;
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(IconPixmap(size));
    return icon;
}

QImage IntroPicture() {
    QImage image(473, 173, QImage::Format_RGB888);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 473, 173);
    sky.setColorAt(0.0, kNavy);
    sky.setColorAt(1.0, kTeal);
    p.fillRect(image.rect(), sky);
    const QColor faint(255, 255, 255, 40);
    p.setPen(QPen(faint, 1));
    for (int x = -173; x < 473; x += 18)
        p.drawLine(x, 173, x + 173, 0);
    for (int i = 0; i < 3; ++i)
        DrawDrum(p, QRectF(300 + i * 52, 40 + (i % 2) * 14, 44, 70), QColor(255, 255, 255, 230), kSand);
    DrawCheck(p, QRectF(392, 96, 60, 56), kSand);
    QFont font = p.font();
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(24, 38, 270, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tamrel"));
    font.setPixelSize(18);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(24, 80, 270, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Configuration Admin"));
    return image;
}

} // namespace tamrel::ui
