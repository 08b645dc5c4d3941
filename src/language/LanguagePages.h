#pragma once

#include <QString>
#include <QStringList>

// The language files offered for a choice, shown six to a page: which files count, their order,
// the page shown and the language in each of its six slots.
class LanguagePages {
public:
    static constexpr int slotsPerPage = 6;

    // Lists the language files of the folder ("*.lng", any case), sorted without regard to case,
    // and shows page 1. Folders, links and files whose permission bits allow no writing are left
    // out: a read-only file is not offered, whoever runs the program.
    void Create_Lang_List(const QString &pathLanguage);

    // The file names (with their extension) in the order shown.
    const QStringList &SL_Languages() const { return files; }
    int count() const { return int(files.size()); }
    // (count + 5) div 6; 0 when no language file is offered.
    int pages() const { return (count() + slotsPerPage - 1) / slotsPerPage; }
    int Show_Page() const { return page; }

    // Paging stops at the first and the last page; returns whether the page changed.
    bool next();
    bool previous();

    // How many slots of the page shown hold a language (0 to 6).
    int shownSlots() const;
    // The file and the language of slot 1 to 6 on the page shown; empty for an empty slot.
    QString fileOfSlot(int slot) const;
    QString languageOfSlot(int slot) const;

    // A language's name: the file name without its last four characters.
    static QString languageName(const QString &fileName);
    // The flag of a language: its own bitmap, else DefaultFlag.bmp, else an empty text. File
    // names match without regard to case.
    static QString flagFile(const QString &pathLanguage, const QString &language);

private:
    QStringList files;
    int page = 1;
};
