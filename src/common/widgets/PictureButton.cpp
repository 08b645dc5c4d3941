#include "PictureButton.h"

#include "Theme.h"

#include <QPainter>

namespace {

constexpr int margin = 6;
constexpr int gap = 8;

QColor normalFace()
{
    return QColor(255, 255, 252);
}

QColor hotTrackFace()
{
    return QColor(255, 232, 196);
}

QColor disabledFace()
{
    return QColor(236, 235, 228);
}

} // namespace

PictureButton *PictureButton::inRow(QBoxLayout *row, QWidget *parent, const char *name, const QIcon &picture,
                                    QSize size)
{
    auto *button = new PictureButton(picture, QString(), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(size);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

PictureButton::PictureButton(QWidget *parent) : QPushButton(parent)
{
    setAttribute(Qt::WA_Hover);
    // Inside a dialog an auto-default button becomes the one Enter presses once it has the focus;
    // this turns that off.
    setAutoDefault(false);
}

PictureButton::PictureButton(const QIcon &picture, const QString &caption, QWidget *parent)
    : PictureButton(parent)
{
    setPicture(picture);
    setText(caption);
}

void PictureButton::setPicture(const QIcon &picture)
{
    setIcon(picture);
    update();
}

void PictureButton::setPictureOnly(bool only)
{
    pictureOnly = only;
    // The size hint depends on the mode, so the layout has to be told; update() alone would only
    // repaint.
    updateGeometry();
    update();
}

QColor PictureButton::faceColour() const
{
    // The order sets the priority: a disabled button never shows hover or press, and a pressed one
    // looks pressed although the mouse is over it.
    if (!isEnabled())
        return disabledFace();
    if (isDown())
        return Theme::pressed();
    if (hovered)
        return hotTrackFace();
    return normalFace();
}

int PictureButton::pictureSide() const
{
    if (icon().isNull())
        return 0;
    const int available = height() - 2 * margin;
    if (pictureOnly)
        return qMax(0, qMin(width(), height()) - 2 * margin);
    // Height 36 leaves 24 for the picture, height 60 is capped at 32, and height 10 gives 0
    // instead of -2.
    return qBound(0, available, 32);
}

QRect PictureButton::pictureRect() const
{
    const int side = pictureSide();
    if (pictureOnly)
        return QRect((width() - side) / 2, (height() - side) / 2, side, side);
    return QRect(margin, (height() - side) / 2, side, side);
}

QSize PictureButton::sizeHint() const
{
    if (pictureOnly)
        return QSize(50, 50);
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // A picture of 24 is what the lowest hinted height, 36, leaves between the margins. With a
    // caption 100 wide the hint is 12 + 32 + 100 = 144.
    const int pictureWidth = icon().isNull() ? 0 : 24 + gap;
    return QSize(2 * margin + pictureWidth + textWidth, qMax(fontMetrics().height() + 2 * margin, 36));
}

QSize PictureButton::minimumSizeHint() const
{
    // Far narrower than most captions, so a layout may squeeze the button; paintEvent then shrinks
    // and shortens the text.
    return pictureOnly ? QSize(24, 24) : QSize(2 * margin + fontMetrics().height(), fontMetrics().height());
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The half-pixel inset centres the one-pixel border on whole pixels, which keeps its straight
    // edges sharp under antialiasing.
    const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor border = hasFocus() ? QColor(80, 80, 80) : QColor(168, 166, 150);
    painter.setPen(border);
    painter.setBrush(faceColour());
    painter.drawRoundedRect(face, 3, 3);

    const QRect pictureArea = pictureRect();
    if (!icon().isNull()) {
        const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
        icon().paint(&painter, pictureArea, Qt::AlignCenter, mode);
    }
    if (pictureOnly || text().isEmpty())
        return;

    // QRect::right() is the last column inside the rectangle, hence the + 1. A picture 24 wide at
    // x 6 ends at 29, so the text starts at 38.
    const int textLeft = icon().isNull() ? margin : pictureArea.right() + 1 + gap;
    const QRect textArea(textLeft, 0, width() - textLeft - margin, height());
    painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(140, 140, 140));
    // A caption a little too long for the button (a translation, say) is drawn a size or two
    // smaller before it is cut short.
    QFont captionFont = font();
    for (int step = 0; step < 2 && QFontMetrics(captionFont).horizontalAdvance(text()) > textArea.width();
         ++step) {
        // pixelSize() is -1 for a font set in points, which is then reduced by half a point per
        // step instead.
        if (captionFont.pixelSize() > 0)
            captionFont.setPixelSize(captionFont.pixelSize() - 1);
        else
            captionFont.setPointSizeF(captionFont.pointSizeF() - 0.5);
    }
    painter.setFont(captionFont);
    const QString caption =
        QFontMetrics(captionFont).elidedText(text(), Qt::ElideRight, textArea.width(), Qt::TextShowMnemonic);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, caption);
}

void PictureButton::enterEvent(QEnterEvent *event)
{
    hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent *event)
{
    hovered = false;
    update();
    QPushButton::leaveEvent(event);
}
