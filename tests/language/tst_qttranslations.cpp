/*
 * Checks that Qt's own button texts follow the chosen locale. use() swaps the translations
 * installed in the application and tells whether it could serve the locale, and yes() reads the
 * effect.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QtTest>

// Qt's standard button texts come from Qt's translations for the locale of the language file.
class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void standardButtonsFollowTheLocale();
    void unknownLocaleKeepsEnglish();
};

namespace {

// Looks the text up anew on each call. With no translation installed it gets the source text back,
// so "&Yes" also means that nothing is loaded.
QString yes()
{
    return QCoreApplication::translate("QPlatformTheme", "&Yes");
}

} // namespace

void TestQtTranslations::standardButtonsFollowTheLocale()
{
    QtTranslations translations;
    QCOMPARE(yes(), QString("&Yes"));
    QVERIFY2(translations.use("it"), "Qt's Italian translations are missing (Debian: qt6-translations-l10n)");
    QCOMPARE(yes(), QString::fromUtf8("&Sì"));
    // English succeeds, and it must remove the Italian texts.
    QVERIFY(translations.use("en"));
    QCOMPARE(yes(), QString("&Yes"));
    QVERIFY(translations.use("it"));
    QVERIFY(yes() != QString("&Yes"));
}

void TestQtTranslations::unknownLocaleKeepsEnglish()
{
    {
        QtTranslations translations;
        QVERIFY(translations.use("it"));
        // A failed call also drops the Italian texts loaded before it.
        QVERIFY(!translations.use("xx"));
        QCOMPARE(yes(), QString("&Yes"));
        QVERIFY(translations.use("it"));
    }
    // Gone with the object that loaded them.
    QCOMPARE(yes(), QString("&Yes"));
}

#include "TestEntry.h"
QTEST_GUILESS_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
