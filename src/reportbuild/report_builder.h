#pragma once
// The report of the current calculation, built from what the window shows.

#include "form/values.h"
#include "form/verdicts.h"
#include "report/document.h"

#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace vindral::reportbuild {

// The page-header picture of every report.
inline const QString kReportHeaderPicture = QStringLiteral("jpg/shapka.png");

// What the report says of a calculation, as values: the texts as they were
// typed or shown, and what the runs gave. The window's report gathers it
// from the window (src/reportrun), a project's from a room's calculation;
// nothing in it needs a window.
struct ReportInputs {
    QString title;
    QString devicePicture; // "jpg/<name>.jpg"
    QString model;         // as the model box shows it
    QString sizeWording;
    bool boxFrame = false, jetFormFrame = false, flowRegFrame = false;
    QString box, jetForm, flowReg; // the captions of the chosen options
    bool airMode = false;
    QString scheme, schemePicture; // the letter; "<file>"
    Inputs inputs;
    // The scheme inputs and the loss-only flow as the report words them.
    std::array<QString, airdist::kInputCount> typed;
    QString lossOnlyFlow;
    std::array<bool, airdist::kInputCount> inputShown{};
    bool isothermal = false;
    std::optional<airdist::Plot> plot;                             // drawn over the scheme picture
    QString roomA, roomB, roomH, roomType, deviceCount, distances; // as typed
    int nearDevices = 0; // the nearest devices the distances name
    std::optional<AirResult> air;
    QString resultNote;
    std::optional<AcousticResult> sound;
    std::optional<OctaveChart> chart;
    verdicts::Evaluation norm; // the norm section while the check is on
};
// The document "Создать отчет" writes: the title, the device and scheme
// pictures, the configuration and the inputs, the results and, when there
// are any, the acoustic levels. Computes nothing.
ReportDocument buildReport(const ReportInputs& r);

// The octave chart of the levels, with the noise limits of the check while
// it is on; none while no level was given (no dB(A)).
std::optional<OctaveChart> octaveChart(const AcousticResult& sound,
                                       const verdicts::Evaluation& norm);

// The report's wording of a calculation from its values. The single report
// words the window's values with them, a project's report the saved ones of
// a room the catalog no longer has. Every line is a 14 pt regular paragraph.

// The device's configuration: a line for each frame that has a value.
struct Configuration {
    std::optional<QString> box, jetForm, flowReg;
};
QStringList configurationLines(const Configuration& c);

// The scheme inputs in report order, those `listed` names, each as `text` words it.
QStringList schemeInputLines(const std::function<QString(airdist::Input)>& text,
                             const std::function<bool(airdist::Input)>& listed);

// The flow line of the pressure-loss-only mode.
QString lossOnlyFlowLine(const QString& flow);

// The results under "Результаты расчета": ΔP, the velocity, Δtx, the
// distance by their kinds as far as they were shown, then the stage's note.
QStringList airResultLines(const AirResult& air, const QString& note);

// The levels' heading, then the bands and Lp(А) under it.
inline const QString kLevelsHeading =
    QStringLiteral("Уровни звукового давления в октавных полосах частот: ");
QStringList levelLines(const AcousticResult& sound);

} // namespace vindral::reportbuild
