#pragma once
// Shared pieces of the scheme-stage tables: the device and room most cases
// use, and the check of one shown value.
#include "airdist/stage.h"
#include "stage_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace stagecases {

// The message of a jet that stops short of the occupied zone.
using expected::kNotReached;

// F0 = 0.1 m², m = 5, a = b = h = 5 m, h0 = 4 m, hоз = 2 m, L0 = 1000 m³/h,
// tоз = 22 °C, t0 as given.
template <typename In> In device(double t0)
{
    In in;
    in.a = 5;
    in.b = 5;
    in.h = 5;
    in.h0 = 4;
    in.hoz = 2;
    in.L0 = float(1000.0 / 3600.0);
    in.Toz = 22 + 273;
    in.dt0 = float(t0 - 22);
    in.F0 = 0.1;
    in.m = 5;
    in.n = 0.85 * 5;
    in.dP = 27;
    return in;
}

// Rounded to the box's decimals, nearest with ties to even.
inline double shownAs(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(v * scale) / scale;
}

// The texts of the stage's message boxes, in order.
inline std::vector<QString> texts(const vindral::airdist::StageOutput& out)
{
    std::vector<QString> t;
    for (const auto& m : out.messages)
        t.push_back(m.text);
    return t;
}

// No message box, or exactly one shown after the results and kept for the
// report.
inline void expectNote(const vindral::airdist::StageOutput& out, const QString& note)
{
    if (note.isEmpty()) {
        EXPECT_TRUE(out.messages.empty());
        return;
    }
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].text, note);
    EXPECT_TRUE(out.messages[0].keep);
    EXPECT_FALSE(out.messages[0].beforeResults);
}

// A value the stage gives for a result box: present when expected, close to
// `value`, and shown as `shown` after the box's rounding.
inline void expectValue(const char* box, const std::optional<double>& got,
                        std::optional<double> value, std::optional<double> shown, int decimals,
                        double tolerance = 5e-4)
{
    SCOPED_TRACE(box);
    ASSERT_EQ(got.has_value(), value.has_value() || shown.has_value());
    if (!got)
        return;
    if (value) {
        EXPECT_NEAR(*got, *value, tolerance);
    }
    if (shown) {
        EXPECT_DOUBLE_EQ(shownAs(*got, decimals), *shown);
    }
}

inline constexpr std::nullopt_t none = std::nullopt;

} // namespace stagecases
