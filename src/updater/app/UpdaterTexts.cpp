#include "UpdaterTexts.h"

#include "BuiltinTexts.h"
#include "LanguageTable.h"
#include "UpdaterLanguage.h"

#include <QCoreApplication>

namespace {

constexpr const char *Context = "UpdaterTexts";

} // namespace

QString UpdaterTexts::text(Id id)
{
    // The entry travels as the disambiguation, so that two entries with the same English keep
    // their own translations.
    const QByteArray english = BuiltinTexts::text(id).toUtf8();
    const QByteArray entry = QByteArray::number(int(id));
    return QCoreApplication::translate(Context, english.constData(), entry.constData());
}

QList<int> UpdaterTexts::entries()
{
    QList<int> all;
    for (int entry = Caption; entry <= Last; ++entry)
        all.append(entry);
    for (int entry = InitCaption; entry <= ProjectCaption; ++entry)
        all.append(entry);
    return all;
}

UpdaterTranslator::UpdaterTranslator(const QString &languageFile, QObject *parent) : QTranslator(parent)
{
    LanguageTable table;
    table.Fill_Default_Language();
    if (!table.Read_Language_File(languageFile))
        return;
    for (const int entry : UpdaterTexts::entries())
        m_texts.insert(entry, table.text(entry));
    m_locale = table.localeName();
}

UpdaterTranslator *UpdaterTranslator::fromEnvironment(QObject *parent)
{
    const QString file = qEnvironmentVariable(UpdaterLanguage::EnvironmentName);
    // An unset or empty variable gives a null pointer, so the caller has to test it; without a
    // parent the caller also owns the object.
    return file.isEmpty() ? nullptr : new UpdaterTranslator(file, parent);
}

bool UpdaterTranslator::isEmpty() const
{
    return m_texts.isEmpty();
}

QString UpdaterTranslator::translate(const char *context, const char *sourceText, const char *disambiguation,
                                     int n) const
{
    Q_UNUSED(sourceText);
    Q_UNUSED(n);
    if (qstrcmp(context, Context) != 0 || !disambiguation)
        return {};
    bool ok = false;
    const int entry = QByteArray(disambiguation).toInt(&ok);
    // An unknown number yields a null string, which Qt takes as "no translation" and answers with
    // the English source.
    return ok ? m_texts.value(entry) : QString();
}
