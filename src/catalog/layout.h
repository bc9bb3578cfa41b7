#pragma once
// Where each value sits in a catalog row: the only place that knows field
// numbers. Positions are 1-based, as in the file: jet-form position p = 1..4,
// flow-regulator position q = 1..5, scheme s = 0..5 (А, Б, В, Г, Д, Ж),
// octave band i = 0..7 (63 … 8000 Hz).

namespace vindral::layout {

// Per-model fields (every row repeats them; the last row's value stands).
inline constexpr int kModelName = 1;
inline constexpr int kTypeName = 2;
inline constexpr int kTypePictureName = 291;
inline constexpr int kModelPageAddress = 292;

// Fields of a row.
inline constexpr int kSizeName = 3; // size label; in row 1 also the size-entry marker
inline constexpr int kRowCount = 4;
inline constexpr int kOutletArea = 5;
inline constexpr int kRefArea = 6;
inline constexpr int kReservedInt = 7; // read and ignored
inline constexpr int kVelCoefFlat = 10; // flat-jet coefficient, jet-form position 1 only
inline constexpr int kPictureName = 290;

// Size-entry markers of row 1's size name, and the "absent" mark of text fields.
inline constexpr const char* kAbsent = "n";
inline constexpr const char* kWidthHeightMarker = "n";
inline constexpr const char* kLengthMarker = "dlina";

// A ζ without box of this value marks a device whose loss is not shown.
inline constexpr float kNoLossSentinel = 111111.0f;

// Jet-form position blocks.
inline constexpr int kJetFormBlock[4] = {8, 68, 127, 186};
constexpr int jetFormCaption(int p) { return kJetFormBlock[p - 1]; }
constexpr int velCoef(int p) { return kJetFormBlock[p - 1] + 1; }
// Block 1 carries the flat-jet coefficient after m; the others do not.
constexpr int zetaNoBox(int p) { return kJetFormBlock[p - 1] + (p == 1 ? 3 : 2); }
constexpr int zetaBox(int p) { return zetaNoBox(p) + 1; }
constexpr int schemeCode(int p, int s) { return zetaBox(p) + 2 + s; }
// Row 1 of a position that offers no scheme holds the solid angle (in π) here.
constexpr int solidAngle(int p) { return schemeCode(p, 0); }
// Scheme Ж reads the Д code of jet-form position 1 as a velocity coefficient.
inline constexpr int kCeilingJetCoef = 18;

// Acoustic coefficient sets of a jet-form position, without and with a box:
// flow slope a, level constant b (area slope for A × B entry), area constant c.
enum class AcousticSet { FlowSlope = 0, LevelConst = 8, AreaConst = 16 };
constexpr int acoustic(int p, bool withBox, AcousticSet set, int band)
{
    return schemeCode(p, 5) + 1 + (withBox ? 24 : 0) + int(set) + band;
}

// Flow-regulator position blocks.
constexpr int flowRegCaption(int q) { return 245 + 9 * (q - 1); }
constexpr int flowRegFactor(int q, int p) { return flowRegCaption(q) + p; }
constexpr int regNoise(int q, int p) { return flowRegCaption(q) + 4 + p; }

// The layout as the file numbers it.
static_assert(velCoef(1) == 9 && velCoef(4) == 187);
static_assert(zetaNoBox(1) == 11 && zetaNoBox(2) == 70 && zetaBox(4) == 189);
static_assert(schemeCode(1, 0) == 14 && schemeCode(2, 0) == 73 && schemeCode(3, 0) == 132 &&
              schemeCode(4, 5) == 196);
static_assert(schemeCode(1, 4) == kCeilingJetCoef);
static_assert(acoustic(1, false, AcousticSet::FlowSlope, 0) == 20);
static_assert(acoustic(1, true, AcousticSet::AreaConst, 7) == 67);
static_assert(acoustic(2, false, AcousticSet::FlowSlope, 0) == 79);
static_assert(acoustic(4, true, AcousticSet::AreaConst, 7) == 244);
static_assert(flowRegCaption(5) == 281 && flowRegFactor(1, 1) == 246 && regNoise(1, 4) == 253 &&
              regNoise(5, 4) == 289);

} // namespace vindral::layout
