#pragma once
// `vindral-cli sizes`: the size table of the state a script reaches, as JSON
// or CSV.

#include "sizes/sizes.h"

#include <QByteArray>
#include <QString>

namespace vindral::cli {

// One JSON object on one line.
QString sizesJson(const sizes::Table& table, const sizes::Limits& limits);

// A header record and one record per size, ";" between fields, UTF-8 with a
// byte-order mark, CRLF line ends.
QByteArray sizesCsv(const sizes::Table& table);

// The limit options, in the order of sizes::Limits.
inline const QString kLimitOptions[3] = {"--max-dp", "--max-vx", "--max-lpa"};

// The three limits as typed, "" for none: false with `error` naming the
// first that is not a number.
bool readLimits(const QString (&texts)[3], sizes::Limits* limits, QString* error);

} // namespace vindral::cli
