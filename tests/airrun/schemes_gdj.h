#pragma once
// The device and the window of the worked examples of schemes Г, Д and Ж:
// F0 = FdP = 0.1 m², m = 5, ζ = 2.5 (ΔP 12 Pa at 1000 m³/h), the start-up
// inputs a = b = h = 5 m, h0 = 4 m, hоз = 2 m, L0 = 1000 m³/h, tоз = 22 °C.
#include "../form/common.h"

#include <QLocale>

namespace schemes_gdj {

using fixture::Record;
namespace layout = vindral::layout;

// Codes of jet-form position 1 in the order А Б В Г Д Ж.
inline Record device(const QString& model, const QStringList& codes,
                     const QStringList& sizes = {"200x100"})
{
    Record r = fixture::listModel(model, "Диффузоры", codes, sizes);
    for (fixture::Row& row : r.rows)
        row.set(layout::kOutletArea, "0.1").set(layout::kRefArea, "0.1");
    return r;
}

// A number as the window writes it: "." is the locale's decimal point.
inline QString shown(QString text)
{
    return text.replace('.', QLocale().decimalPoint());
}

// The journal row's columns 16…19 (ΔP, velocity, Δtx, Xотр), trimmed.
inline QStringList resultColumns(const QString& row)
{
    QStringList cols = row.split('|');
    QStringList r;
    for (int i = 15; i < 19 && i < cols.size(); ++i)
        r << cols[i].trimmed();
    return r;
}

struct SchemeWindow {
    std::unique_ptr<fixture::Window> w;
    void start(const std::vector<Record>& records, const QString& model,
               const char* scheme = nullptr)
    {
        w = std::make_unique<fixture::Window>(records);
        ASSERT_TRUE(w->started) << w->startError.toStdString();
        w->pickSized("Диффузоры", model);
        if (scheme)
            w->click(scheme);
    }
    // The inputs typed, in the locale's writing ("." becomes its decimal point).
    void type(const std::vector<std::pair<const char*, QString>>& inputs)
    {
        for (const auto& [box, text] : inputs)
            w->type(box, shown(text));
    }
    std::vector<vindral::Recorder::Message>& messages() { return w->rec.messages; }
};

} // namespace schemes_gdj
