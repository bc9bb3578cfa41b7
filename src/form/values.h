#pragma once
// A calculation as values: what it was given (Inputs: the user's choices and
// the numbers of the input boxes) and what it gave (AirResult, AcousticResult: the
// numbers, the texts the window shows for them and what kind each one is).
// The report, the norm check, the size table, the runner and the project read
// these instead of the texts on the screen.

#include "airdist/scheme.h"
#include "airdist/stage.h"
#include "engine/results.h"
#include "engine/sizewording.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace vindral {

// What a calculation was given, as values. Catalog entries are held by their
// names (type, model, list size, option captions), never by row or index, so
// that the value survives a catalog that was reordered; options by caption
// for the same reason: a catalog may reorder or re-caption its positions, and
// a caption that is gone is a clear "not in the catalog" instead of another
// option silently. Numbers are numbers: none where the box's text was not one
// (a window's such text is refused before it becomes a room, see readInputs).
using Value = std::optional<double>;

struct Inputs {
    QString type;  // entry of Cmb_TipVR; "" = none chosen
    QString model; // entry of Cmb_VidVR; "" = none chosen
    // Only what the model's size entry uses: the list size, A × B (mm) or the length (mm).
    QString size;
    Value sizeA, sizeB, length;

    // Caption of the chosen option of each frame; "" when the frame is hidden.
    QString plenum;  // Opt_KSD1 … 3
    QString jetForm; // Opt_RegForm1 … 4
    QString flowReg; // Opt_RegRash1 … 5

    std::optional<airdist::Scheme> scheme;                // none selected (or no schemes offered)
    std::array<Value, airdist::kInputCount> schemeInputs; // TxtBx_Ish_*, by airdist::Input
    Value lossOnlyFlow;                                   // TxtBx_L_BS
    bool isothermal = false;                              // Chk_Iztrm

    // The acoustic panel.
    Value roomA, roomB, roomH; // TxtBx_Rzmr1 … 3, m
    QString roomType;          // entry of Cmb_TipPom
    Value deviceCount;         // TxtBx_NVR
    // TxtBx_SpskR: the distances, m; none when the list was not one the window reads.
    std::optional<std::vector<double>> distances;

    // The panels' check boxes.
    bool acousticPanel = false; // Chk_Akust
    bool journalPanel = false;  // Chk_Log

    QString reportTitle; // Txt_Titl, the report's title as typed

    bool operator==(const Inputs&) const = default;
};

} // namespace vindral

namespace vindral {
class Window;
class Form;

// The inputs of the window as it stands: the one place that reads its input
// texts as numbers. A text that is not a number gives none, and `problem`
// (when given) the window's message for the first such box, as «Считай!»
// words it.
Inputs readInputs(const Window& w, QString* problem = nullptr);
// The texts of the input boxes but the sizes, as `from` holds them, typed
// into `to` where they differ: a scratch copy of a window reads (and
// refuses) them as that window would, a text that is no number included.
void copyInputTexts(const Window& from, Form& to);

// A value as an input box shows it in the current locale (shortest exact
// digits, no group separators); "" for none.
QString inputText(const Value& v);
// The size the inputs hold, as the one size wording takes it, and the entry
// it is of (none when no size is held).
engine::SizeGiven sizeGiven(const Inputs& in);
std::optional<airdist::Entry> sizeEntryOf(const Inputs& in);

// A saved value where a report or a table shows it, rounded half to even
// and without trailing zeros; "" for none. Flows to 0,01 m³/h, lengths to
// 0,001 m, angles and temperatures to 0,01.
QString shownValue(const Value& v, int decimals);
int decimalsOf(airdist::Input input);
inline constexpr int kFlowDecimals = 2;
inline constexpr int kRoomSizeDecimals = 3;

// The distance list as its box shows it ("1.7, 2.2, 3.5"), and read back.
QString distanceText(const std::optional<std::vector<double>>& d);
// `locale` reads the items of a ";" list (the current one when "").
std::optional<std::vector<double>> distanceValues(const QString& text,
                                                  const QString& locale = QString());
// Gives a window the inputs through the ordinary entry points (type, model,
// size, options, scheme, numbers as the locale writes them, check boxes, in
// the order a user would), so
// that every rule of the selection runs. Applied to a fresh window, what
// readInputs read gives the same window state. An option of a frame the
// selection does not show is not chosen (it would not count), and a text the
// window already holds is not typed again. False, with `error` naming the
// entry, when the catalog has no such type, model, size, shown option or
// offered scheme; what was applied before it stays.
bool applyInputs(Form& w, const Inputs& in, QString* error = nullptr);

} // namespace vindral
