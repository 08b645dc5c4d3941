/*
 * Creates and places labels, shortens or shifts those that would not fit, and turns widgets into
 * links. A link takes two steps: makeClickable routes the widget's events to the watcher, whose
 * event filter then asks isClick which of them count. Widgets get a Qt parent, which deletes them.
 */
#include "FormBuilder.h"

#include "ConfiguratorState.h"
#include "Theme.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

QLabel *FormBuilder::label(QWidget *parent, const QString &name, int left, int top, const QFont &font)
{
    auto *result = new QLabel(parent);
    result->setObjectName(name);
    result->setTextFormat(Qt::PlainText);
    result->setFont(font);
    result->move(left, top);
    return result;
}

void FormBuilder::setCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

void FormBuilder::setElidedCaption(QLabel *label, const QString &text, int maxWidth)
{
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideMiddle, maxWidth);
    // Setting an empty tooltip clears the one left by an earlier, longer text.
    label->setToolTip(shown == text ? QString() : text);
    setCaption(label, shown);
}

void FormBuilder::keepLeftOf(QLabel *label, int rightEdge)
{
    label->adjustSize();
    // right() is left + width - 1: a label at 100, 50 wide, has right() 149, so it stays for edge
    // 150 and moves to 99 for edge 149. One wider than the edge starts at 0 and runs past it.
    if (label->geometry().right() >= rightEdge)
        label->move(qMax(0, rightEdge - label->width()), label->y());
}

void FormBuilder::makeClickable(QWidget *widget, QObject *watcher)
{
    widget->setCursor(Qt::PointingHandCursor);
    widget->installEventFilter(watcher);
}

bool FormBuilder::isClick(QWidget *widget, const QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // dragging off cancels the click.
    return mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint());
}

FormBuilder::Header FormBuilder::dialogHeader(QWidget *dialog)
{
    auto *panel = new QWidget(dialog);
    panel->setObjectName(QStringLiteral("P_Header"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 2, 12, 0);
    layout->setSpacing(0);

    const Theme::HeaderLabels header = Theme::headerLabels(panel, ConfiguratorState::Software_Code);
    QLabel *code = header.code;
    QLabel *subject = header.subject;
    auto *line = new QFrame(panel);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: silver;"));

    layout->addWidget(code);
    layout->addWidget(subject);
    layout->addSpacing(4);
    layout->addWidget(line);
    return {panel, code, subject};
}
