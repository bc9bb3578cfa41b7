#pragma once
// The selection as a value, and what the window's rules make of it: the
// frames and options shown with their captions, the schemes offered, the
// scheme panel, and the selection in effect after the rules.

#include "airdist/entry.h"
#include "airdist/scheme.h"
#include "airdist/stage.h"
#include "catalog/catalog.h"
#include "engine/number.h"

#include <QString>

#include <array>
#include <optional>

namespace vindral::engine {

using airdist::DistanceKind;
using airdist::Scheme;
using airdist::VelocityKind;

// What a user chose. A position left at 0 is what the rules leave chosen
// (position 1 of a fresh window, or the one a rule falls back to).
struct Selection {
    int model = 0;   // catalog record 1 … modelCount(); 0 = none chosen
    int sizeRow = 0; // list models: row of the chosen size; 0 = none chosen
    // The typed size: A × B, mm (width × height entry), or the length, mm.
    Number sizeA = Number::of(600), sizeB = Number::of(300);
    Number length = Number::of(1000);
    int box = 0;                  // 1 "Нет", 2 КСД, 3 КСР
    int jetForm = 0;              // 1 … 4
    int flowReg = 0;              // 1 … 5
    std::optional<Scheme> scheme; // none: the one the rules select

    bool operator==(const Selection&) const = default;
};

// Where a refusal points: the entry at fault.
enum class Field {
    None,
    SchemeInput, // Refusal::input says which
    LossOnlyFlow,
    SizeA,
    SizeB,
    Length,
    RoomA,
    RoomB,
    RoomH,
    DeviceCount,
    Selection,
};

// A calculation (or a selection) without a result: this one message.
struct Refusal {
    QString title, text;
    Field field = Field::None;
    airdist::Input input = airdist::Input::A; // with Field::SchemeInput

    bool operator==(const Refusal&) const = default;
};

struct Option {
    bool shown = false;
    QString caption;
    bool operator==(const Option&) const = default;
};

// What the window shows for a selection once every rule has run, in the
// order a user makes the choices (type, model, size, box, jet form, flow
// regulator, scheme, the isothermal box).
struct Offer {
    std::optional<Refusal> refusal; // a position or scheme the selection does not offer
    bool modelChosen = false;
    airdist::Entry entry = airdist::Entry::List;
    int sizeRow = 0; // the row the calculations read (1 until a list size is chosen)

    bool boxFrame = false, jetFormFrame = false, flowRegFrame = false;
    QString flowRegFrameCaption;
    std::array<Option, 3> boxes;
    std::array<Option, 4> jetForms;
    std::array<Option, 5> flowRegs;
    std::array<bool, airdist::kSchemeCount> schemesShown{};
    bool airMode = false; // schemes are offered; else the pressure-loss-only mode

    // The chosen positions, frame or not, and the scheme.
    int boxChosen = 1, jetFormChosen = 1, flowRegChosen = 1;
    std::optional<Scheme> scheme;

    // The scheme panel: which inputs are shown, the isothermal box, which
    // result groups are open, the captions and the scheme picture.
    std::array<bool, airdist::kInputCount> inputShown{};
    bool isothermalShown = true, isothermal = false;
    bool dtxShown = true, distanceShown = false;
    QString schemePicture;
    QString vxCaption, vxTooltip, xotrCaption, xotrTooltip;
    VelocityKind velocityKind = VelocityKind::Jet;
    DistanceKind distanceKind = DistanceKind::Separation;
};

// The frames, options, schemes and panel the window shows for the selection.
Offer offer(const Catalog& catalog, const Selection& s, bool isothermal = false);

// The isothermal box ticked or cleared as a click does: the panel follows.
void setIsothermal(const Catalog& catalog, Offer& o, bool on);

// The selection as the calculations see it: an option group counts only
// while its frame is shown.
struct Effective {
    int jetForm = 1;    // 1 … 4, position 1 while the jet-form frame is hidden
    int rawJetForm = 1; // the chosen jet-form position, frame or not
    int box = 0;        // 0 = no box frame shown, else 1 … 3
    int flowReg = 0;    // 0 = no flow-regulator frame shown, else 1 … 5
    bool jetFormShown = false;
};
Effective effective(const Offer& o);

// The title of a refusal of the inputs.
inline const QString kInputTitle = QStringLiteral("Исходные данные");
// What a run says when the selection it needs is not complete.
inline const QString kNoModelChosen = QStringLiteral(
    "Воздухораспределитель не выбран. Выберите тип, модель и типоразмер воздухораспределителя.");
inline const QString kNoSchemeChosen =
    QStringLiteral("Схема подачи воздуха не выбрана. Выберите схему.");
inline const QString kNoSizeChosen =
    QStringLiteral("Типоразмер не выбран. Выберите типоразмер воздухораспределителя из списка.");

} // namespace vindral::engine
