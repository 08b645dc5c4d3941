#include "TraceFilter.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr quint32 maxIdentifier = 0x1FFFFFFF;

std::optional<quint32> traceId(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const uint id = digits.toUInt(&ok, 16);
    if (!ok || digits.isEmpty() || digits.size() > 8 || id > maxIdentifier || digits.contains(u'+'))
        return std::nullopt;
    return quint32(id);
}

} // namespace

std::optional<TraceFilter> TraceFilter::parse(const QString &text, QString &error)
{
    TraceFilter filter;
    QString rest = text.trimmed();
    if (rest.startsWith(u'!')) {
        filter.m_exclude = true;
        rest = rest.mid(1);
    }
    for (const QString &part :
         rest.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts)) {
        const QStringList ends = part.split(u'-');
        const std::optional<quint32> from = traceId(ends.first());
        const std::optional<quint32> to = ends.size() == 2 ? traceId(ends.last()) : from;
        if (ends.size() > 2 || !from || !to || *to < *from) {
            error = part;
            return std::nullopt;
        }
        filter.m_ranges.append({*from, *to});
    }
    return filter;
}

bool TraceFilter::passes(quint32 id) const
{
    if (m_ranges.isEmpty())
        return true;
    bool listed = false;
    for (const auto &[from, to] : m_ranges)
        listed = listed || (id >= from && id <= to);
    return listed != m_exclude;
}
