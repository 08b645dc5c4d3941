/*
 * Reads the arguments purely by position, so an unused option still needs a placeholder for the
 * later ones to be found.
 */
#include "UpdateCommandLine.h"

#include "CaseInsensitiveFile.h"

UpdateCommandLine UpdateCommandLine::fromArguments(const QStringList &arguments)
{
    // Positions count from 1; value() gives an empty string past the end.
    const auto argument = [&arguments](int position) { return arguments.value(position - 1); };
    UpdateCommandLine fields;
    fields.PCount = qint32(arguments.size());
    fields.Com_Port = argument(1);
    fields.PFirm = argument(2).toUpper() == QLatin1String("FW");
    // "FR" without "FW" before it has no effect; "PR" depends on "PW" likewise.
    fields.PRFirm = fields.PFirm && argument(3).toUpper() == QLatin1String("FR");
    fields.PProj = argument(4).toUpper() == QLatin1String("PW");
    fields.PRProj = fields.PProj && argument(5).toUpper() == QLatin1String("PR");
    fields.Firm_File = argument(6);
    fields.Proj_File = argument(7);
    fields.Proj_File_PG = CaseInsensitiveFile::find(fields.Proj_File, QStringLiteral("Bank1.bin"));
    fields.Proj_File_Polls = CaseInsensitiveFile::find(fields.Proj_File, QStringLiteral("Bank2.bin"));
    return fields;
}
