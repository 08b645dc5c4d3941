#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Every message box of both programs goes through here, so a test can answer them without a
// modal loop: after scriptAnswers() no box is shown; each call records its text and takes the
// next scripted answer (Yes when none is left).
class MessageBox {
public:
    enum class Kind { Error, Information, Question };

    // An error box with the error icon and one OK button.
    static void error(QWidget *parent, const QString &text);
    // An information box with one OK button.
    static void information(QWidget *parent, const QString &text);
    // A confirmation box with Yes and No; true for Yes.
    static bool confirm(QWidget *parent, const QString &text);

    // A question with its own answers, one button each; returns the index of the button chosen.
    // Escape and the close box choose the last button, which should be Cancel; it is also the
    // default, so Enter never does more than the user asked for.
    static int choose(QWidget *parent, const QString &text, const QStringList &buttons);

    // The titles of the three kinds of box, in the user's language; English until set.
    static void setTitles(const QString &error, const QString &information, const QString &confirm);

    // Test hooks.
    static void scriptAnswers(const QList<bool> &answers = {});
    // The answers of choose(): button indexes; 0 when none is left.
    static void scriptChoices(const QList<int> &choices);
    static void stopScripting();
    static QStringList shownTexts();
    static QList<Kind> shownKinds();
    static QStringList shownTitles();
    static void clearShown();
};
