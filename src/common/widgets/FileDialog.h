#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The programs' file dialogs, scriptable so a test never blocks on one: after scriptAnswers() no
// dialog is shown; each call records the folder it would have opened in and takes the next
// scripted file name (an empty name, or none left, counts as a cancelled dialog).
class FileDialog {
public:
    // An existing file to read from; any file type unless a filter ("CSV files (*.csv)") is given.
    // Empty when the user cancelled.
    static QString openFileName(QWidget *parent, const QString &folder, const QString &title = {},
                                const QString &filter = {});
    // A file to write to; a name typed without a suffix gets 'defaultSuffix' ("bin"). Empty when
    // the user cancelled.
    static QString saveFileName(QWidget *parent, const QString &folder, const QString &defaultSuffix,
                                const QString &title = {}, const QString &filter = {});

    // Test hooks.
    static void scriptAnswers(const QStringList &fileNames);
    static void stopScripting();
    static QStringList shownFolders();
    // The title each dialog would have had (empty: the platform's own).
    static QStringList shownTitles();
};
