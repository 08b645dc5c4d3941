/*
 * Keeps the panel's operations as a table and turns a chosen entry into one call on the link. The
 * memory and section of an entry select the call and its argument, so the panel needs no code of
 * its own for each button. The link's answer comes back as a number, which refusal() turns into a
 * message when it is not 1.
 */
#include "ServiceOperation.h"

#include "MemoryMap.h"
#include "Tarm_SER.h"

#include <QDir>
#include <QFile>

std::vector<ServiceOperation> ServiceOperation::all()
{
    constexpr qint32 program = MemoryMap::ProgramMemory;
    constexpr qint32 external = MemoryMap::ExternalMemory;
    using K = Kind;
    // The values fill the members in the order of their declaration, so reordering the members in
    // the class means changing this line too.
    const auto op = [](const char *name, const char *caption, Kind kind, qint32 memory, quint8 section) {
        return ServiceOperation{QLatin1String(name), QLatin1String(caption), kind, memory, section};
    };
    // The order is that of the controls. The PG and Var entries share the external memory and
    // differ only in section, 0 or 1.
    return {
        op("Button5", "Read program memory", K::Read, program, 0),
        op("Button6", "Write program memory", K::Write, program, 0),
        op("Button3", "Read ext mem PG", K::Read, external, 0),
        op("Button7", "Write ext mem PG", K::Write, external, 0),
        op("Button8", "Read ext mem Var", K::Read, external, 1),
        op("Button10", "Write ext mem Var", K::Write, external, 1),
        op("Button9", "Read ext mem Page", K::Unavailable, external, 0),
        op("Button11", "Write ext mem Page", K::Unavailable, external, 0),
        op("Button1", "Del ext memory", K::EraseExternal, external, 0),
        op("BitBtn1", "Reset", K::Reset, program, 0),
    };
}

int ServiceOperation::request(Tarm_SER &link, const QString &file) const
{
    // Whatever is not program memory is treated as external memory.
    const bool program = memory == MemoryMap::ProgramMemory;
    quint32 length = 0;
    switch (kind) {
    case Kind::Read:
        // The link creates the file afresh and refuses to write through a name that exists; the
        // save dialog has already asked before an existing file is replaced.
        QFile::remove(file);
        link.filename = file;
        // A length of 0 reads the whole area.
        return program ? link.read_mem_prg(section, 0) : link.read_mem_ext(section, 0);
    case Kind::Write:
        link.filename = file;
        return program ? link.write_mem_prg(section, length) : link.write_mem_ext(section, length);
    case Kind::EraseExternal:
        return link.del_mem_ext();
    case Kind::Reset:
        return link.reset_scheda();
    case Kind::Unavailable:
        break;
    }
    // The same number as a busy link; no call is made on the link in this case.
    return -1;
}

QString ServiceOperation::refusal(int answer, const QString &file) const
{
    // Only -2 concerns the file, so only then is it named; the wording follows the direction,
    // since a read creates the file and a write opens it.
    if (answer == -2) {
        const QString name = QDir::toNativeSeparators(file);
        return kind == Kind::Read ? QStringLiteral("%1: cannot create %2").arg(caption, name)
                                  : QStringLiteral("%1: cannot open %2").arg(caption, name);
    }
    return QStringLiteral("%1: the device link is busy with another operation").arg(caption);
}
