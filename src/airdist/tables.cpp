/*
 * Turns geometry into dimensionless keys and looks up stepwise correction factors, without
 * interpolating between entries. Both functions return nullopt for keys that cannot be formed, so
 * callers must test the result before using it.
 */
#include "airdist/tables.h"

#include <cmath>

namespace vindral::airdist {

std::optional<float> KoefX(double x, double m, double b, double h, double F0)
{
    const double section = b * h;
    if (m == 0 || !(section > 0))
        return std::nullopt;
    const double keyX = x / m / std::sqrt(section);
    const double keyArea = F0 / b / h;
    // NaN fails every comparison below and would silently pick the last row and column.
    if (!std::isfinite(keyX) || !std::isfinite(keyArea))
        return std::nullopt;
    if (keyArea < 0.003)
        return 1.0f;

    // Rows by the relative outlet area, columns by the relative distance; both
    // intervals include their lower bound.
    static constexpr float kTable[4][6] = {
        {1.0f, 1.0f, 0.9f, 0.85f, 0.8f, 0.75f},
        {1.0f, 0.9f, 0.8f, 0.75f, 0.7f, 0.65f},
        {1.0f, 0.9f, 0.7f, 0.6f, 0.5f, 0.4f},
        {1.0f, 0.8f, 0.5f, 0.4f, 0.3f, 0.3f},
    };
    // A keyArea of 0.02 with a keyX of 0.35 selects row 2, column 2, a factor of 0.7.
    const int row = keyArea < 0.005 ? 0 : keyArea < 0.01 ? 1 : keyArea < 0.05 ? 2 : 3;
    const int column = keyX < 0.2   ? 0
                       : keyX < 0.3 ? 1
                       : keyX < 0.4 ? 2
                       : keyX < 0.5 ? 3
                       : keyX < 0.6 ? 4
                                    : 5;
    return kTable[row][column];
}

std::optional<float> KoefH(double h, double hoz, double a, double b)
{
    const double floor = a * b;
    if (!(floor > 0))
        return std::nullopt;
    // A layer of 2 m over a 4 by 4 m module gives 0.5, so 0.7. A zone above h gives a negative key
    // and 0.9.
    const double keyH = (h - hoz) / std::sqrt(floor);
    if (!std::isfinite(keyH))
        return std::nullopt;
    // Intervals include their upper bound.
    if (keyH <= 0.1)
        return 0.9f;
    if (keyH <= 0.4)
        return 0.8f;
    if (keyH <= 0.8)
        return 0.7f;
    if (keyH <= 1.2)
        return 0.65f;
    return 0.6f;
}

} // namespace vindral::airdist
