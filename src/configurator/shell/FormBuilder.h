#pragma once

#include <QFont>
#include <QString>

class QEvent;
class QLabel;
class QWidget;

// Small pieces the configurator's windows are built from.
class FormBuilder {
public:
    // A plain-text label at a fixed place; it sizes itself to its text.
    static QLabel *label(QWidget *parent, const QString &name, int left, int top, const QFont &font);
    // Sets a label's text and sizes the label to it.
    static void setCaption(QLabel *label, const QString &text);
    // Sets a label's text, cut in the middle with "…" when it is wider than maxWidth, and sizes
    // the label to it. A cut text shows the whole one as the label's tooltip.
    static void setElidedCaption(QLabel *label, const QString &text, int maxWidth);
    // Moves a label left as far as needed so that it ends at rightEdge at the latest.
    static void keepLeftOf(QLabel *label, int rightEdge);
    // Makes a label look and act like a link: hand cursor, and clicks reported to the watcher's
    // event filter.
    static void makeClickable(QWidget *widget, QObject *watcher);
    // True for a left-button release inside the widget: a finished click.
    static bool isClick(QWidget *widget, const QEvent *event);

    // The header panel of a dialog: the software code in large grey type and, under it, the
    // dialog's subject in bold grey, with a line below.
    struct Header {
        QWidget *panel;
        QLabel *L_SW_Code;
        QLabel *L_SW_Desc;
    };
    static Header dialogHeader(QWidget *dialog);
};
