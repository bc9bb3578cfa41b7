#pragma once
// The catalog check: the catalog loaded as start-up loads it, a summary of
// what the window will offer, and every problem found in it.

#include "catalog/catalog.h"

#include <QString>
#include <QStringList>

namespace vindral {

struct CatalogCheck {
    bool loads = false;   // false: start-up would stop with `error`
    QString error;        // the start-up message
    QStringList summary;  // records, rows and types; then one line per model
    QStringList problems; // each a line naming the record, row or field
};

// Loads <programDir>/A/b and checks it against the pictures in <programDir>/jpg.
CatalogCheck checkCatalog(const QString& programDir);

} // namespace vindral
