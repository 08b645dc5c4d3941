#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QString;
class QWidget;

// The look every window of both programs shares: Verdana (or the closest sans-serif installed)
// at 11 pixels, a warm light background, and push buttons that turn orange while pressed.
class Theme {
public:
    static QColor background() { return QColor(248, 247, 237); }
    static QColor pressed() { return QColor(255, 128, 0); }
    static QFont font(int pixelSize = 11, bool bold = false);

    // Applies font, background and button style to a top-level window.
    static void apply(QWidget *window);
    // The header labels of a dialog: the software code in large grey type, its subject in bold grey.
    static void styleHeaderCode(QWidget *label);
    static void styleHeaderSubject(QWidget *label);
    // Both header labels, styled and named L_SW_Code and L_SW_Desc, as plain text; the caller
    // places them and sets the subject.
    struct HeaderLabels {
        QLabel *code = nullptr;
        QLabel *subject = nullptr;
    };
    static HeaderLabels headerLabels(QWidget *parent, const QString &code);
};
