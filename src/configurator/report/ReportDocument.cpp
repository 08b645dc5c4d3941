#include "ReportDocument.h"

#include "CheckTexts.h"
#include "CobRequestTable.h"
#include "CobSettingTable.h"
#include "FindingPlace.h"
#include "LanguageTable.h"
#include "ProductIdentity.h"
#include "ReportData.h"

#include <QLocale>

namespace {

QString escaped(const QString &text)
{
    QString html = text.toHtmlEscaped();
    html.replace(u'\n', QStringLiteral("<br>"));
    return html;
}

QString row(const QStringList &cells, const char *tag = "td")
{
    QString html = QStringLiteral("<tr>");
    for (const QString &cell : cells)
        html += QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), escaped(cell));
    return html + QStringLiteral("</tr>\n");
}

// A table whose title row repeats on every page it spans.
QString table(const QStringList &titles, const QList<QStringList> &rows)
{
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"1\" width=\"100%\" "
                                  "style=\"border-collapse: collapse\">"
                                  "<thead>") +
                   row(titles, "th") + QStringLiteral("</thead>\n");
    for (const QStringList &cells : rows)
        html += row(cells);
    return html + QStringLiteral("</table>\n");
}

QString heading(const QString &text)
{
    return QStringLiteral("<h2>%1</h2>\n").arg(escaped(text));
}

QString choice(const QStringList &items, int index)
{
    return items.value(index);
}

QString parameters(const ParGenData &p, const LanguageTable &l)
{
    const QString can = l[404].trimmed();
    const QString modbus = l[413].trimmed();
    const auto named = [&](const QString &group, int label) {
        return group + QStringLiteral(" \u2013 ") + l[label];
    };
    const QString yes = QStringLiteral("Y");
    const QString no = QStringLiteral("N");
    const QList<QStringList> rows{
        {named(can, 405), choice(ParGenData::canBaudItems(), p.CAN_Baud)},
        {named(can, 407), p.CAN_EN_HB ? yes : no},
        {named(can, 408), p.CAN_COB_Time},
        {named(can, 409), p.CAN_COB_HB},
        {named(can, 410), choice(ParGenData::heartBeatTypeItems(), p.CAN_COB_Type_HB)},
        {named(can, 411), p.CAN_NB_HB},
        {named(can, 412), p.CAN_Data_HB},
        {named(modbus, 414), choice(ParGenData::serialItems(), p.ModbusM_Serial)},
        {named(modbus, 415), choice(ParGenData::baudItems(), p.ModbusM_Baudrate)},
        {named(modbus, 416), choice(ParGenData::parityItems(), p.ModbusM_Parity)},
        {named(modbus, 417), p.ModbusM_Time_Out},
        {named(modbus, 418), p.ModbusM_Delay_Cyclic},
    };
    return table({l[ReportDocument::Parameter], l[ReportDocument::Value]}, rows);
}

QString listTable(const QList<GridColumn> &columns, const TableRows &rows, const LanguageTable &l)
{
    if (rows.isEmpty())
        return QStringLiteral("<p>%1</p>\n").arg(escaped(l[ReportDocument::NoRows]));
    QStringList titles;
    for (const GridColumn &column : columns)
        titles.append(l[column.titleText]);
    QList<QStringList> cells;
    for (int r = 0; r < rows.size(); ++r) {
        QStringList line{QString::number(r + 1)};
        for (int c = 1; c < columns.size(); ++c)
            line.append(rows.at(r).value(c - 1));
        cells.append(line);
    }
    return table(titles, cells);
}

QString findings(const CheckReport &report, const LanguageTable &l)
{
    QString html;
    if (report.findings.isEmpty()) {
        html = QStringLiteral("<p>%1</p>\n").arg(escaped(l[CheckTexts::NoFinding]));
    } else {
        QList<QStringList> rows;
        for (const Finding &finding : report.findings)
            rows.append({FindingPlace::severityText(finding.severity, l), FindingPlace::text(finding, l),
                         finding.text});
        html = table(
            {l[CheckTexts::ColumnSeverity], l[CheckTexts::ColumnPlace], l[CheckTexts::ColumnFinding]}, rows);
    }
    return html + QStringLiteral("<p><b>%1:</b> %2</p>\n")
                      .arg(escaped(l[ReportDocument::BusEstimates]), escaped(report.summary(l)));
}

QString image(const ReportData::Image &image, const QLocale &locale, const LanguageTable &l)
{
    if (!image.composed) {
        const QString text = image.error.isEmpty() ? l[ReportDocument::NoImage]
                                                   : l[ReportDocument::ImageUnreadable].arg(image.error);
        return QStringLiteral("<p>%1</p>\n").arg(escaped(text));
    }
    QList<QStringList> rows{
        {l[ReportDocument::Checksum],
         QStringLiteral("%1 (0x%2)").arg(image.checksum).arg(image.checksum, 8, 16, QChar(u'0'))},
        {l[ReportDocument::Records], QString::number(image.records)},
        {l[ReportDocument::Composed], locale.toString(image.composedAt, QLocale::ShortFormat)},
    };
    QString html = table({l[ReportDocument::Parameter], l[ReportDocument::Value]}, rows);
    if (!image.error.isEmpty())
        html +=
            QStringLiteral("<p>%1</p>\n").arg(escaped(l[ReportDocument::ImageUnreadable].arg(image.error)));
    if (image.olderThanFiles)
        html += QStringLiteral("<p><b>%1</b></p>\n").arg(escaped(l[ReportDocument::ImageOlder]));
    return html;
}

// On the first page, before anything that may be incomplete because of it.
QString unreadFiles(const QList<Finding> &readFindings, const LanguageTable &l)
{
    if (readFindings.isEmpty())
        return {};
    QString html =
        QStringLiteral("<p><b>%1</b></p>\n<ul>\n").arg(escaped(l[ReportDocument::FilesUnreadable]));
    for (const Finding &finding : readFindings)
        html += QStringLiteral("<li>%1</li>\n").arg(escaped(finding.text));
    return html + QStringLiteral("</ul>\n");
}

} // namespace

QString ReportDocument::html(const ReportData &data, const LanguageTable &l)
{
    const QLocale locale(l.localeName());
    QString html = QStringLiteral("<html><body>\n<h1>%1</h1>\n").arg(escaped(l[Title]));
    html +=
        table({l[Parameter], l[Value]},
              {{l[Configuration], data.name},
               {l[Folder], data.folder},
               {l[Date], locale.toString(data.date, QLocale::ShortFormat)},
               {l[ProgramVersion], ProductIdentity::code + QStringLiteral(" ") + ProductIdentity::version}});
    html += unreadFiles(data.configuration.readFindings, l);
    html += heading(l[Parameters]) + parameters(data.configuration.parGen, l);
    html += heading(l[CheckTexts::CobRequest]) +
            listTable(CobRequestTable::columns(), data.configuration.requests, l);
    html += heading(l[CheckTexts::CobSetting]) +
            listTable(CobSettingTable::columns(), data.configuration.settings, l);
    html += heading(l[Findings]) + findings(data.check, l);
    html += heading(l[Image]) + image(data.image, locale, l);
    return html + QStringLiteral("</body></html>\n");
}
