#pragma once
// Fixture records shared by the window tests.

#include "harness.h"

namespace fixture {

// A list model offering the given schemes (codes of jet-form position 1, in
// the order А Б В Г Д Ж), one row per size name.
inline Record listModel(const QString& model, const QString& type,
                        const QStringList& codes = {"А", "", "", "", "", ""},
                        const QStringList& sizes = {"200x100"})
{
    Record r;
    r.model = model;
    r.type = type;
    r.rows.clear();
    for (int i = 0; i < sizes.size(); ++i) {
        Row row;
        row.set(3, sizes[i]);
        row.set(5, "0.05").set(6, "0.05").set(8, "n").set(9, "5").set(11, "2.5");
        for (int k = 0; k < 6; ++k)
            row.set(14 + k, codes.value(k));
        row.set(245, "n").set(254, "n").set(263, "n").set(272, "n").set(281, "n");
        row.set(290, "pic");
        r.rows.push_back(row);
    }
    return r;
}

} // namespace fixture
