/*
 * Compares the file's present stamp with the one taken at loading and asks only when the two
 * differ.
 */
#include "ChangedFileQuestion.h"

#include "LanguageTable.h"
#include "MessageBox.h"

#include <QDir>

bool ChangedFileQuestion::allowsSaving(QWidget *parent, const QString &path, const FileStamp &loaded,
                                       const LanguageTable &language)
{
    if (FileStamp::of(path) == loaded)
        return true;
    return MessageBox::confirm(parent, language[Text].arg(QDir::toNativeSeparators(path)));
}
