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
        row.set(layout::kSizeName, sizes[i]);
        row.set(layout::kOutletArea, "0.05")
            .set(layout::kRefArea, "0.05")
            .set(layout::jetFormCaption(1), "n")
            .set(layout::velCoef(1), "5")
            .set(layout::zetaNoBox(1), "2.5");
        for (int s = 0; s < vindral::airdist::kSchemeCount; ++s)
            row.set(layout::schemeCode(1, s), codes.value(s));
        for (int q = 1; q <= 5; ++q)
            row.set(layout::flowRegCaption(q), "n");
        row.set(layout::kPictureName, "pic");
        r.rows.push_back(row);
    }
    return r;
}

} // namespace fixture
