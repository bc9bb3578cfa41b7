#pragma once
// Shared pieces of the scheme-stage tables: the device and room most cases
// use, and the check of one shown value.
#include "airdist/stage.h"
#include "form/numbers.h"

#include <gtest/gtest.h>

#include <optional>

namespace stagecases {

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
        EXPECT_DOUBLE_EQ(vindral::numbers::roundHalfEven(*got, decimals), *shown);
    }
}

inline constexpr std::nullopt_t none = std::nullopt;

} // namespace stagecases
