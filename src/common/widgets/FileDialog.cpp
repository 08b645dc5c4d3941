#include "FileDialog.h"

#include <QFileDialog>

namespace {

struct DialogScript {
    bool active = false;
    QStringList answers;
    QStringList folders;
    QStringList titles;
};

DialogScript &dialogScript()
{
    static DialogScript instance;
    return instance;
}

QString scriptedFileName(const QString &folder, const QString &title)
{
    DialogScript &s = dialogScript();
    s.folders.append(folder);
    s.titles.append(title);
    return s.answers.isEmpty() ? QString() : s.answers.takeFirst();
}

QString runDialog(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

QString FileDialog::openFileName(QWidget *parent, const QString &folder, const QString &title,
                                 const QString &filter)
{
    if (dialogScript().active)
        return scriptedFileName(folder, title);
    QFileDialog dialog(parent, title.isEmpty() ? QStringLiteral("Open") : title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runDialog(dialog);
}

QString FileDialog::saveFileName(QWidget *parent, const QString &folder, const QString &defaultSuffix,
                                 const QString &title, const QString &filter)
{
    if (dialogScript().active)
        return scriptedFileName(folder, title);
    QFileDialog dialog(parent, title.isEmpty() ? QStringLiteral("Save As") : title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    return runDialog(dialog);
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

QStringList FileDialog::shownTitles()
{
    return dialogScript().titles;
}
