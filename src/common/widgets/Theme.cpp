/*
 * Gives windows and header labels their common look. apply sets a window's font, background and
 * pressed-button rule, while headerLabels builds the pair of header labels and styles them through
 * the two style functions, which can also be used on other widgets.
 */
#include "Theme.h"

#include <QLabel>

#include <QWidget>

QFont Theme::font(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Verdana"));
    f.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
    f.setStyleHint(QFont::SansSerif);
    // A size in pixels does not vary with the screen's DPI setting as one in points would.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

void Theme::apply(QWidget *window)
{
    window->setFont(font());
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, background());
    window->setPalette(palette);
    // A child widget does not fill its background by default, so the palette colour might not show
    // without this.
    window->setAutoFillBackground(true);
    // Appended so that rules the window already has survive.
    window->setStyleSheet(window->styleSheet() +
                          QStringLiteral("QPushButton:pressed { background-color: rgb(255, 128, 0); }"));
}

void Theme::styleHeaderCode(QWidget *label)
{
    label->setFont(font(32));
    label->setStyleSheet(QStringLiteral("color: grey;"));
}

void Theme::styleHeaderSubject(QWidget *label)
{
    label->setFont(font(11, true));
    label->setStyleSheet(QStringLiteral("color: grey;"));
}

Theme::HeaderLabels Theme::headerLabels(QWidget *parent, const QString &code)
{
    HeaderLabels labels{new QLabel(code, parent), new QLabel(parent)};
    labels.code->setObjectName(QStringLiteral("L_SW_Code"));
    labels.subject->setObjectName(QStringLiteral("L_SW_Desc"));
    // Plain text keeps Qt from reading a text with angle brackets as markup.
    for (QLabel *label : {labels.code, labels.subject})
        label->setTextFormat(Qt::PlainText);
    styleHeaderCode(labels.code);
    styleHeaderSubject(labels.subject);
    return labels;
}
