#pragma once
// The window's module variables, grouped by who writes them. Handlers reach
// them through Window::state().

#include "acoustics/distances.h"
#include "form/journalrow.h"
#include "form/statusline.h"
#include "form/undo.h"
#include "form/values.h"
#include "norms/normdata.h"
#include "report/document.h"

#include <QString>

#include <array>
#include <optional>

namespace vindral {

// What the selection handlers write and the calculations read.
struct SelectionState {
    int ModelIndex = 0; // chosen record, 0 = none
    int SizeIndex = 0;  // chosen row
    int ModelCount = 0;
    float SchemesOffered = 0; // 1: air-distribution mode, 0: pressure-loss-only mode
    QString LinkAddress;      // what Lbl_URL opens
    float Pi = 0;
    bool modelChosen = false; // a model of the chosen type is selected
};

// Module state of the air-distribution calculation (single precision).
struct AirState {
    float Ish_a = 0, Ish_b = 0, Ish_h = 0, Ish_h0 = 0, Ish_hoz = 0; // m
    float Ish_Toz = 0, Ish_dt0 = 0;                                 // K
    float JetX = 0, Xotr = 0;                                       // m
    QString ResultNote; // the message a scheme stage kept for the report
    // What the captions of Lbl_Vx and Lbl_xotr name now: the scheme panel
    // and the stages set them, and they outlast the results.
    VelocityKind velocityKind = VelocityKind::Jet;
    DistanceKind distanceKind = DistanceKind::Separation;
};

// Texts of the last air-distribution run that the report prints.
struct ReportTexts {
    QString ReportSize, ReportBox, ReportJetForm, ReportFlowReg, ReportScheme, ReportSchemePicture;
    // The last document "Создать отчет" made, and the file it was written to
    // ("" when writing it failed).
    std::optional<ReportDocument> document;
    QString documentFile;
    // What "Создать отчет" and the project report write.
    ReportFormat format = ReportFormat::Docx;
    // The report's option: the selection charts of the chosen model in it
    // (remembered in the settings where there are any).
    bool selectionCharts = false;
};

// The journal: its lines as records (LstBx_Log shows them rendered) and its
// header rule.
struct JournalFlags {
    int LastRowAcoustic = 0;
    int JournalCleared = 0;
    std::vector<JournalLine> records;
};

// Which lines of the journal have been written to a file: lines are only
// appended, so the saved ones are the first `savedLines`.
struct JournalFile {
    int savedLines = 0;
};

// What the last acoustic run kept: its distance list and the flow
// regulator's noise index.
struct AcousticState {
    int CommaCount = 0;
    std::array<int, acoustics::kMaxDistances + 1> CommaPos{};    // [0] unused
    std::array<float, acoustics::kMaxDistances + 1> Distances{}; // m, [1 … CommaCount + 1]
    float RegNoiseIndex = 0;
};

// The norm check: the norm file as read and the user's choices (remembered
// through Environment::settings). The verdicts are worked out from what the
// window shows whenever they are asked for (normcheck::evaluate).
struct NormCheckState {
    norms::NormLoad file; // ok = false until read, or when it cannot be read
    bool on = false;
    QString temperatureConditions, temperatureRooms; // the chosen row of the file
    norms::Zone zone = norms::Zone::Direct;
    bool ownNoise = false; // the user's own noise limits instead of a row
    QString noiseRooms;    // the chosen noise row of the file
    std::array<QString, norms::kBands + 1> ownLevels; // as typed: 63 … 8000 Hz, dBA
    bool correction = false;                          // −5 dB for ventilation equipment
    QString permittedVx; // as typed, m/s; "" = the velocity is not checked
};

struct ModuleState {
    SelectionState selection;
    AirState air;
    ReportTexts report;
    JournalFlags journal;
    AcousticState acoustic;
    JournalFile journalFile;
    NormCheckState norms;
    // What the last runs gave; cleared by the resets of their results.
    std::optional<AirResult> airResult;
    std::optional<AcousticResult> acousticResult;
    UndoHistory undo;
    StatusLine status;
};

} // namespace vindral
