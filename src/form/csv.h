#pragma once
// CSV as the program writes it for a spreadsheet: ";" between fields, a
// field quoted where needed, and one that a spreadsheet would take for a
// formula written as text. The journal, the size table and the equipment
// list write their files with it.

#include "form/numbers.h"

#include <QString>
#include <QStringList>

namespace vindral::csv {

inline QString field(const QString& text)
{
    QString f = text;
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    if (f.size() > 1 && formulaStart.contains(f[0]) && !numbers::readRegional(f))
        f.prepend('\'');
    if (f.contains(';') || f.contains('"') || f.contains('\n') || f.contains('\r'))
        f = '"' + f.replace('"', "\"\"") + '"';
    return f;
}

// One record of fields, no line end.
inline QString record(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields)
        out << field(f);
    return out.join(';');
}

} // namespace vindral::csv
