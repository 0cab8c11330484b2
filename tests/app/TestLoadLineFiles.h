// Files written at run time whose loads give a line of the library's own:
// a PDX archive with an entry that cannot be extracted, and a workspace
// holding a value longer than its field.
#pragma once

#include "TestOdxFiles.h"
#include "../diag/PdxTestArchive.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>

// A PDX archive of a good ODX file and the stored entry "bad.odx", whose
// headers state 10 bytes more than it holds: the library takes the good one
// and refuses the archive with "ERROR during extracting ODX file from PDX:
// \"bad.odx\" \t\t Uncompressed: " and the stated and held sizes. badSize
// gets the size held.
inline bool WriteArchiveWithABrokenEntry(const QString& path, size_t* badSize)
{
    using Kind = diagtest::ArchiveEntry::Kind;
    const QByteArray good =
        OdxWithRequestParams(OdxValueParam("p", 1, "1", "U8"), OdxIdenticalDataObject("U8", "A_UINT32", 8));
    const std::string bad = OdxWithoutVariant().toStdString();
    *badSize = bad.size();
    const std::string bytes = path.toUtf8().toStdString();
    return diagtest::WriteArchive(bytes,
                                  {{"good.odx", good.toStdString(), Kind::Deflated}, {"bad.odx", bad, Kind::Stored}}) &&
           diagtest::SetStatedSize(bytes, "bad.odx", static_cast<uint32_t>(bad.size() + 10));
}

// The line of an archive of WriteArchiveWithABrokenEntry whose broken entry
// holds badSize bytes, marked with the archive's name.
inline QString BrokenEntryLine(size_t badSize, const QString& name)
{
    return QStringLiteral("ERROR during extracting ODX file from PDX: \"bad.odx\" \t\t Uncompressed: %1\t\t Compressed: "
                          "%2 (in %3)")
        .arg(badSize + 10)
        .arg(badSize)
        .arg(name);
}

// A workspace whose diagnostic part holds, in each of the ECUs named, the
// 9-byte text of a field of at most 8: the library reads it whole and warns
// that only its first 8 bytes are sent (CutValueLine).
inline QByteArray WorkspaceWithACutValue(const QStringList& ecus)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XZEL><Quarvel><DiagnoseLib>";
    for (const QString& ecu : ecus) {
        text += "<ECU shortName=\"" + ecu.toUtf8() +
                "\"><FunctionalClass name=\"C\"><Service name=\"svc\"><Requests><Function name=\"rq\"><Param "
                "name=\"s\" valueStr=\"0x414243444546474849\" bitLength=\"8\" arraySizeMax=\"8\" fieldKind=\"1\"/>"
                "</Function></Requests></Service></FunctionalClass></ECU>";
    }
    return text + "</DiagnoseLib></Quarvel></XZEL>";
}

// The line of a workspace of WorkspaceWithACutValue for the ECU named, marked
// with the workspace's name.
inline QString CutValueLine(const QString& name, const QString& ecu = QStringLiteral("E"))
{
    return "Warning: the value of \"s\" in message \"rq\" of service \"svc\" of ECU \"" + ecu +
           "\" takes 9 bytes, more than its maximum of 8; only its first 8 are sent (in " + name + ")";
}
