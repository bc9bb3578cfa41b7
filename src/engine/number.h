#pragma once
// A number a calculation was given, and the locale's number texts the engine
// words its results and messages with.

#include <QString>

#include <optional>

namespace vindral::engine {

// A number as it was entered: its value, or none when the text it was typed
// as is not a number in the user's locale. The text stays beside the value
// where it was typed: messages name it, and a few rules of the window read
// the typed characters (h0 typed the same as h, a slot length read for its
// leading number). A number given as a number has no text; those rules then
// take the value.
struct Number {
    std::optional<double> value;
    QString text; // as typed; "" when given as a number

    static Number of(double v) { return Number{v, {}}; }
    // Read in the current locale (QLocale()), blanks around it allowed.
    static Number typed(const QString& text);

    // The value the point reader gives: the leading number of the text, or
    // the value itself when there is no text.
    double leading() const;
    // What a message names: the text as typed, or the value as the locale writes it.
    QString shown() const;

    bool operator==(const Number&) const = default;
};

// Entered the same: the same characters where both were typed, else the
// same value.
bool sameEntry(const Number& a, const Number& b);

// The whole text is a number in the current locale; anything else, an empty
// text included, gives nothing.
std::optional<double> readRegional(const QString& text);
// Rounded half to even and written in the locale without trailing zeros and
// group separators (0.50 -> "0,5" under a decimal-comma locale).
QString show(double value, int decimals);
// A single-precision value as the locale writes it plainly (4.5f -> "4,5").
QString plain(float value);
// A value as the locale writes it with nothing rounded away: the shortest text
// that reads back to the same double (1000.0 / 3 -> "333,3333333333333").
QString exact(double value);
// The decimal separator the current locale expects, for messages ("запятая").
QString decimalSeparatorName();
// The refusal of an entry that is not a number in the locale.
QString notANumber(const QString& shownName, const QString& text);

} // namespace vindral::engine
