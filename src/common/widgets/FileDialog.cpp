/*
 * Asks for a file name, either through a modal Qt dialog or from a scripted list of answers. Both
 * public calls look at one shared script state first, so while it is active no dialog object is
 * even created. The state lasts from scriptAnswers until stopScripting, and the recorded folders
 * have to be read before the latter.
 */
#include "FileDialog.h"

#include <QFileDialog>

namespace {

struct DialogScript {
    bool active = false;
    QStringList answers;
    QStringList folders;
};

DialogScript &dialogScript()
{
    static DialogScript instance;
    return instance;
}

QString scriptedAnswer(const QString &folder)
{
    DialogScript &s = dialogScript();
    s.folders.append(folder);
    return s.answers.isEmpty() ? QString() : s.answers.takeFirst();
}

QString run(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty name instead of failing when the selection is empty.
    return dialog.selectedFiles().value(0);
}

} // namespace

QString FileDialog::openFileName(QWidget *parent, const QString &folder)
{
    if (dialogScript().active)
        return scriptedAnswer(folder);
    QFileDialog dialog(parent, QStringLiteral("Open"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return run(dialog);
}

QString FileDialog::saveFileName(QWidget *parent, const QString &folder, const QString &defaultSuffix)
{
    if (dialogScript().active)
        return scriptedAnswer(folder);
    QFileDialog dialog(parent, QStringLiteral("Save As"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    return run(dialog);
}

void FileDialog::scriptAnswers(const QStringList &fileNames)
{
    // Folders recorded so far are kept; only the answers are replaced.
    dialogScript().active = true;
    dialogScript().answers = fileNames;
}

void FileDialog::stopScripting()
{
    // Assigning a fresh script drops unused answers and recorded folders along with the active
    // flag.
    dialogScript() = DialogScript{};
}

QStringList FileDialog::shownFolders()
{
    return dialogScript().folders;
}
