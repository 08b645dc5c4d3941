#include "MessageBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

struct Script {
    bool active = false;
    QList<bool> answers;
    QList<int> choices;
    QStringList texts;
    QList<MessageBox::Kind> kinds;
    QStringList titles;
};

Script &script()
{
    static Script instance;
    return instance;
}

struct Titles {
    QString error = QStringLiteral("Error");
    QString information = QStringLiteral("Information");
    QString confirm = QStringLiteral("Confirm");
};

Titles &titles()
{
    static Titles instance;
    return instance;
}

void remember(MessageBox::Kind kind, const QString &text, const QString &title)
{
    Script &s = script();
    s.texts.append(text);
    s.kinds.append(kind);
    s.titles.append(title);
}

bool record(MessageBox::Kind kind, const QString &text, const QString &title)
{
    remember(kind, text, title);
    return script().answers.isEmpty() ? true : script().answers.takeFirst();
}

} // namespace

void MessageBox::error(QWidget *parent, const QString &text)
{
    if (script().active) {
        record(Kind::Error, text, titles().error);
        return;
    }
    QMessageBox::critical(parent, titles().error, text, QMessageBox::Ok);
}

void MessageBox::information(QWidget *parent, const QString &text)
{
    if (script().active) {
        record(Kind::Information, text, titles().information);
        return;
    }
    QMessageBox::information(parent, titles().information, text, QMessageBox::Ok);
}

bool MessageBox::confirm(QWidget *parent, const QString &text)
{
    if (script().active)
        return record(Kind::Question, text, titles().confirm);
    // No is the default button, so pressing Enter at once does not confirm.
    return QMessageBox::question(parent, titles().confirm, text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

int MessageBox::choose(QWidget *parent, const QString &text, const QStringList &buttons)
{
    if (script().active) {
        remember(Kind::Question, text, titles().confirm);
        return script().choices.isEmpty() ? 0 : script().choices.takeFirst();
    }
    QMessageBox box(QMessageBox::Question, titles().confirm, text, QMessageBox::NoButton, parent);
    QList<QAbstractButton *> added;
    for (const QString &caption : buttons)
        added.append(box.addButton(caption, QMessageBox::ActionRole));
    if (!added.isEmpty()) {
        box.setEscapeButton(added.last());
        box.setDefaultButton(qobject_cast<QPushButton *>(added.last()));
    }
    box.exec();
    const qsizetype chosen = added.indexOf(box.clickedButton());
    return chosen < 0 ? int(added.size()) - 1 : int(chosen);
}

void MessageBox::setTitles(const QString &error, const QString &information, const QString &confirm)
{
    titles() = Titles{error, information, confirm};
}

void MessageBox::scriptAnswers(const QList<bool> &answers)
{
    // The records of earlier boxes stay; clearShown empties them.
    script().active = true;
    script().answers = answers;
}

void MessageBox::scriptChoices(const QList<int> &choices)
{
    script().active = true;
    script().choices = choices;
}

void MessageBox::stopScripting()
{
    script() = Script{};
}

QStringList MessageBox::shownTexts()
{
    return script().texts;
}

QList<MessageBox::Kind> MessageBox::shownKinds()
{
    return script().kinds;
}

QStringList MessageBox::shownTitles()
{
    return script().titles;
}

void MessageBox::clearShown()
{
    // The three lists are cleared together because entry i of each describes the same box. The
    // script stays active and keeps its remaining answers.
    script().texts.clear();
    script().kinds.clear();
    script().titles.clear();
}
