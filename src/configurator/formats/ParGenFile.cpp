/*
 * Reads the general parameters from an XML file into a ParGenData and writes them back. Reading
 * goes through loading, a test that the content belongs here, and fromRoot, which replaces missing
 * or unusable elements one by one with defaults. Writing tests the free texts, composes the whole
 * file in memory, tests its size and only then hands it to AtomicFile. Element names appear in
 * fromRoot, parameterNames, editTexts and compose, and must agree in all of them.
 */
#include "ParGenFile.h"

#include "AtomicFile.h"
#include "BoundedFile.h"
#include "FileSetJournal.h"
#include "IntegerText.h"
#include "ProductIdentity.h"
#include "XmlFile.h"
#include "XmlText.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QXmlStreamWriter>

namespace {

const QString rootName = QStringLiteral("General_Parameter");
const QString versionComment = QStringLiteral("SW_VERSION = ") + ProductIdentity::version;

int readIndex(const QDomElement &root, const QString &name, const QStringList &items, int fallback)
{
    const std::optional<QString> text = XmlText::singleText(root.firstChildElement(name));
    if (!text)
        return fallback;
    const std::optional<qint32> index = IntegerText::parse(*text);
    // The index must point into the list, as the drop-downs use it directly. ModbusM_Baudrate has
    // 8 items, so 7 is accepted and 8 gives the fallback 3, which is "9600".
    if (!index || *index < 0 || *index >= items.size())
        return fallback;
    return *index;
}

QString readText(const QDomElement &root, const QString &name, const QString &fallback)
{
    // The text is taken as it stands, without a range test; judging the value is the work of
    // ParGenCheck.
    return XmlText::singleText(root.firstChildElement(name)).value_or(fallback);
}

ParGenData fromRoot(const QDomElement &root)
{
    const ParGenData defaults;
    ParGenData d;
    d.CAN_Baud = readIndex(root, QStringLiteral("CAN_Baud"), ParGenData::canBaudItems(), defaults.CAN_Baud);
    // Only the exact text "1" switches the heartbeat on; a missing element or any other text
    // leaves it off.
    d.CAN_EN_HB = readText(root, QStringLiteral("CAN_EN_HB"), QString()) == QLatin1String("1");
    d.CAN_COB_Time = readText(root, QStringLiteral("CAN_COB_Time"), defaults.CAN_COB_Time);
    d.CAN_COB_HB = readText(root, QStringLiteral("CAN_COB_HB"), defaults.CAN_COB_HB);
    d.CAN_COB_Type_HB = readIndex(root, QStringLiteral("CAN_COB_Type_HB"), ParGenData::heartBeatTypeItems(),
                                  defaults.CAN_COB_Type_HB);
    d.CAN_NB_HB = readText(root, QStringLiteral("CAN_NB_HB"), defaults.CAN_NB_HB);
    d.CAN_Data_HB = readText(root, QStringLiteral("CAN_Data_HB"), defaults.CAN_Data_HB);
    d.ModbusM_Serial =
        readIndex(root, QStringLiteral("ModbusM_Serial"), ParGenData::serialItems(), defaults.ModbusM_Serial);
    d.ModbusM_Baudrate = readIndex(root, QStringLiteral("ModbusM_Baudrate"), ParGenData::baudItems(),
                                   defaults.ModbusM_Baudrate);
    d.ModbusM_Parity =
        readIndex(root, QStringLiteral("ModbusM_Parity"), ParGenData::parityItems(), defaults.ModbusM_Parity);
    d.ModbusM_Time_Out = readText(root, QStringLiteral("ModbusM_Time_Out"), defaults.ModbusM_Time_Out);
    d.ModbusM_Delay_Cyclic =
        readText(root, QStringLiteral("ModbusM_Delay_Cyclic"), defaults.ModbusM_Delay_Cyclic);
    return d;
}

const QStringList &parameterNames()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid.
    static const QStringList names{
        QStringLiteral("CAN_Baud"),         QStringLiteral("CAN_EN_HB"),
        QStringLiteral("CAN_COB_Time"),     QStringLiteral("CAN_COB_HB"),
        QStringLiteral("CAN_COB_Type_HB"),  QStringLiteral("CAN_NB_HB"),
        QStringLiteral("CAN_Data_HB"),      QStringLiteral("ModbusM_Serial"),
        QStringLiteral("ModbusM_Baudrate"), QStringLiteral("ModbusM_Parity"),
        QStringLiteral("ModbusM_Time_Out"), QStringLiteral("ModbusM_Delay_Cyclic")};
    return names;
}

// The edit texts by element name, the only fields that hold free text.
QList<std::pair<QString, QString>> editTexts(const ParGenData &d)
{
    // A new parameter that holds typed text belongs in this list, since write() tests only these
    // for characters that cannot be stored.
    return {{QStringLiteral("CAN_COB_Time"), d.CAN_COB_Time},
            {QStringLiteral("CAN_COB_HB"), d.CAN_COB_HB},
            {QStringLiteral("CAN_NB_HB"), d.CAN_NB_HB},
            {QStringLiteral("CAN_Data_HB"), d.CAN_Data_HB},
            {QStringLiteral("ModbusM_Time_Out"), d.ModbusM_Time_Out},
            {QStringLiteral("ModbusM_Delay_Cyclic"), d.ModbusM_Delay_Cyclic}};
}

} // namespace

ParGenFile::ReadResult ParGenFile::read(const QString &path)
{
    ReadResult result;
    // Comes before the test for the file, so that the test and the load see the folder as this
    // call leaves it.
    FileSetJournal::settleFolderOf(path);
    // A missing file is not an error: the result goes back as constructed, with no message added.
    if (path.isEmpty() || !QFile::exists(path))
        return result;
    QDomDocument document;
    QString error;
    if (!XmlFile::load(path, document, error)) {
        result.error = error + QStringLiteral("\nThe default values are shown.");
        return result;
    }
    // The root's name is not checked: any first element holds the parameters, unless it holds
    // only other things.
    const QDomElement root = XmlFile::root(document);
    // An empty text means that the content is accepted; otherwise data is left untouched and the
    // message says why.
    result.error = foreignContent(root, path);
    if (!result.error.isEmpty()) {
        result.error += QStringLiteral("\nThe default values are shown.");
        return result;
    }
    result.data = fromRoot(root);
    return result;
}

QString ParGenFile::foreignContent(const QDomElement &root, const QString &path)
{
    // A root without child elements is accepted, and fromRoot then fills every field with its
    // default.
    if (root.firstChildElement().isNull())
        return {};
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        // One known element is enough, so a file with some parameters missing or with extra
        // elements is still read.
        if (parameterNames().contains(child.tagName()))
            return {};
    }
    // All three texts go into one arg() call, so a "%2" within the path is not taken for a
    // placeholder.
    return QStringLiteral("%1 holds none of the general parameters (CAN_Baud, ModbusM_Baudrate, ...): its "
                          "root <%2> holds <%3>. Is it another file saved under this name?")
        .arg(QDir::toNativeSeparators(path), root.tagName(), root.firstChildElement().tagName());
}

QByteArray ParGenFile::compose(const ParGenData &d)
{
    QByteArray bytes;
    // Writing to a byte array gives UTF-8, and no XML declaration is written because the document
    // start is never called.
    QXmlStreamWriter writer(&bytes);
    const auto number = [](int value) { return QString::number(value); };
    writer.writeStartElement(rootName);
    XmlText::writeTextElement(writer, QStringLiteral("CAN_Baud"), number(d.CAN_Baud));
    // Has to be "1" for on, the one text that fromRoot recognises.
    XmlText::writeTextElement(writer, QStringLiteral("CAN_EN_HB"),
                              d.CAN_EN_HB ? QStringLiteral("1") : QStringLiteral("0"));
    XmlText::writeTextElement(writer, QStringLiteral("CAN_COB_Time"), d.CAN_COB_Time);
    XmlText::writeTextElement(writer, QStringLiteral("CAN_COB_HB"), d.CAN_COB_HB);
    XmlText::writeTextElement(writer, QStringLiteral("CAN_COB_Type_HB"), number(d.CAN_COB_Type_HB));
    XmlText::writeTextElement(writer, QStringLiteral("CAN_NB_HB"), d.CAN_NB_HB);
    XmlText::writeTextElement(writer, QStringLiteral("CAN_Data_HB"), d.CAN_Data_HB);
    XmlText::writeTextElement(writer, QStringLiteral("ModbusM_Serial"), number(d.ModbusM_Serial));
    XmlText::writeTextElement(writer, QStringLiteral("ModbusM_Baudrate"), number(d.ModbusM_Baudrate));
    XmlText::writeTextElement(writer, QStringLiteral("ModbusM_Parity"), number(d.ModbusM_Parity));
    XmlText::writeTextElement(writer, QStringLiteral("ModbusM_Time_Out"), d.ModbusM_Time_Out);
    XmlText::writeTextElement(writer, QStringLiteral("ModbusM_Delay_Cyclic"), d.ModbusM_Delay_Cyclic);
    writer.writeEndElement();
    // Stands after the closed root element, so it is not among the children that the reader goes
    // through.
    writer.writeComment(versionComment);
    return bytes;
}

QString ParGenFile::write(const QString &path, const ParGenData &data)
{
    FileSetJournal::settleFolderOf(path);
    // The other elements are numbers or a fixed 0 or 1 and cannot hold such a character. Every
    // refusal in this method returns before AtomicFile is called, so the file on disk is not
    // replaced. The ranges are not tested here; ParGenCheck has to be run by the caller.
    for (const auto &[element, text] : editTexts(data)) {
        const int bad = XmlText::firstUnstorable(text, XmlText::Place::Element);
        if (bad >= 0) {
            return QStringLiteral(
                       "Cannot save %1: the value of %2 holds a character that cannot be stored (%3).")
                .arg(path, element, XmlText::describe(text.at(bad)));
        }
    }
    // The limit is compared with the encoded bytes, which can be more than the characters typed,
    // since a character outside ASCII takes two or more bytes in UTF-8 and escaping lengthens the
    // text too.
    const QByteArray bytes = compose(data);
    // Never a file that the reader would refuse.
    if (bytes.size() > BoundedFile::TextLimit)
        return QStringLiteral("Cannot save %1: it would take %2 bytes, more than the %3 that are read back.")
            .arg(path, QString::number(bytes.size()), QString::number(BoundedFile::TextLimit));
    return AtomicFile::write(path, bytes);
}
