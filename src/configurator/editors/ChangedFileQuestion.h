#pragma once

#include "FileStamp.h"

#include <QString>

class LanguageTable;
class QWidget;

// The question an editor asks at OK when its file changed on disk since the window loaded it.
class ChangedFileQuestion {
public:
    static constexpr int Text = 57;

    // True when the file is as loaded, or the user agreed to overwrite what changed.
    static bool allowsSaving(QWidget *parent, const QString &path, const FileStamp &loaded,
                             const LanguageTable &language);
};
