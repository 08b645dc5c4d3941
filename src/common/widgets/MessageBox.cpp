#include "MessageBox.h"

#include <QMessageBox>

namespace {

struct Script {
    bool active = false;
    QList<bool> answers;
    QStringList texts;
    QList<MessageBox::Kind> kinds;
};

Script &script()
{
    static Script instance;
    return instance;
}

bool record(MessageBox::Kind kind, const QString &text)
{
    Script &s = script();
    s.texts.append(text);
    s.kinds.append(kind);
    return s.answers.isEmpty() ? true : s.answers.takeFirst();
}

} // namespace

void MessageBox::error(QWidget *parent, const QString &text)
{
    if (script().active) {
        record(Kind::Error, text);
        return;
    }
    QMessageBox::critical(parent, QStringLiteral("Error"), text, QMessageBox::Ok);
}

void MessageBox::information(QWidget *parent, const QString &text)
{
    if (script().active) {
        record(Kind::Information, text);
        return;
    }
    QMessageBox::information(parent, QStringLiteral("Information"), text, QMessageBox::Ok);
}

bool MessageBox::confirm(QWidget *parent, const QString &text)
{
    if (script().active)
        return record(Kind::Question, text);
    return QMessageBox::question(parent, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void MessageBox::scriptAnswers(const QList<bool> &answers)
{
    script().active = true;
    script().answers = answers;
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

void MessageBox::clearShown()
{
    script().texts.clear();
    script().kinds.clear();
}
