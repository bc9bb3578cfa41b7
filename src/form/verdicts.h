#pragma once
// The norm verdicts of a calculation's results, worded as the window's norm
// check shows them and the reports and the project keep them. Pure: the
// user's choices and the results in, the items out; the window's norm check
// and the project's rooms both take them from here.

#include "engine/results.h"
#include "form/state.h"
#include "norms/verdict.h"

#include <QString>

#include <optional>
#include <vector>

namespace vindral {
class Window;
}

namespace vindral::verdicts {

inline constexpr char kTitle[] = "Проверка по нормам";

// The mark of a quantity that has a limit and no value (Outcome::NotChecked).
inline constexpr char kNotCheckedMark[] = "?";

// One checked result.
struct Item {
    QString control;  // the result box or level label it belongs to
    QString quantity; // "Vx", "Δtx", "Lp(63 Гц)", … "Lp(А)"
    QString value;    // as shown
    QString unit;     // "м/с", "°C", "дБ", "дБ(А)"
    QString limit;    // the permissible value as the locale writes it; "" when none
    QString source;   // where the limit comes from
    norms::Verdict verdict;
    QString excess; // by how much, as the locale writes it; "" unless exceeded
    // "в норме", "превышение на 0,4 °C", "не проверяется: …", "не проверено: …"
    QString text;
    QString mark;    // beside the result: "✓", "▲", kNotCheckedMark or "" (not judged)
    QString tooltip; // of the mark: the quantity, the verdict, the limit and its source
};

// The limits in force and the verdicts of the results now shown.
struct Evaluation {
    bool on = false;
    QString error; // why the norm file cannot be used; "" when it can

    // The chosen temperature row and zone, with both regimes' limits.
    const norms::TemperatureRow* temperature = nullptr;
    norms::Zone zone = norms::Zone::Direct;
    QString zoneText;
    std::optional<norms::Regime> regime; // by the sign of Δt0 of the last run

    // The noise limits (correction applied), their row or the user's own.
    const norms::NoiseRow* noiseRow = nullptr; // nullptr: the user's own
    std::optional<norms::NoiseLimits> noise;   // nullopt: an own value is not a number
    bool correction = false;
    QString noiseSource;

    QString noiseProblem; // why the user's own limits cannot be used; "" when they can

    std::optional<double> permittedVx; // nullopt: not typed or not a number
    QString velocitySource;
    QString velocityProblem; // why the velocity is not checked; "" when it is

    // The results shown, in window order; a quantity with a limit that the
    // last calculation gave no value for is an item too (not checked).
    std::vector<Item> items;
};

// The results a calculation shows, as the check reads them.
struct Results {
    std::optional<AirResult> air;
    bool airShown = false; // the air-distribution mode's results are shown
    double dt0 = 0;        // t0 − tоз of the air run, °C
    std::optional<AcousticResult> sound;
};

Evaluation evaluate(const NormCheckState& s, const Results& r);

// What a window shows now.
Results shownBy(const Window& w);

// Texts the dialog and the report share.
QString temperatureRowName(const norms::TemperatureRow& row); // "условия — помещения"
QString zoneText(norms::Zone zone);
QString regimeText(norms::Regime regime);
// A limit or an excess as the locale writes it, without trailing zeros.
QString number(double value);
// "Vx = 0,3 м/с: в норме"; without a value "Lp(А): не проверено: …".
QString statement(const QString& quantity, const QString& value, const QString& unit,
                  const QString& text);

} // namespace vindral::verdicts
