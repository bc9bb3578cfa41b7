#pragma once
// The worked example of scheme А: L0 = 1000 m³/h, F0 = 0.05 m², m = 5,
// h = 5 m, hоз = 2 m, tоз = 22 °C; the module length a and t0 vary.

#include "airdist/stage.h"

namespace scheme_a {

inline vindral::airdist::SchemeAInput example(float a, float t0)
{
    vindral::airdist::SchemeAInput in;
    in.a = a;
    in.h = 5;
    in.hoz = 2;
    in.L0 = float(1000.0 / 3600.0);
    in.Toz = 22 + 273;
    in.dt0 = t0 - 22;
    in.F0 = 0.05;
    in.m = 5;
    in.n = 4.25;
    in.dP = 12;
    return in;
}

} // namespace scheme_a
