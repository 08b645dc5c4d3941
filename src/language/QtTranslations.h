#pragma once

#include <QObject>
#include <QString>
#include <QTranslator>

// Qt's own texts (the standard Yes/No/OK/Cancel buttons, file and colour dialogs) in the language
// of the configurator's texts: loads Qt's translations for a locale and installs them in the
// application, replacing the ones loaded before.
class QtTranslations : public QObject {
    Q_OBJECT
public:
    explicit QtTranslations(QObject *parent = nullptr);
    ~QtTranslations() override;

    // Uses Qt's translations for locale ("it", "pt_BR" …). "en" and an empty locale need none.
    // False when no translations for the locale are installed: Qt's texts then stay English.
    bool use(const QString &locale);
    QString currentLocale() const { return current; }

private:
    void remove();

    QTranslator translator;
    bool installed = false;
    QString current;
};
