/*
 * Works out the octave-band sound power of one distributor. chooseSet and regNoiseIndex turn the
 * options into a coefficient set and a noise index, which the caller puts into PowerInput for
 * soundPower. Logarithms are taken unchecked, so the flow and the sizes in use must be positive.
 */
#include "acoustics/power.h"

#include <cmath>

namespace vindral::acoustics {

SetChoice chooseSet(const Options& o)
{
    SetChoice s;
    if (o.jetForm >= 1 && o.jetForm <= 4)
        s.jetForm = o.jetForm;
    s.withBox = o.box == 2 || o.box == 3;
    return s;
}

float regNoiseIndex(const Options& o, const RegNoiseTable& t, SizeEntry entry)
{
    float index = 0;
    if (o.flowReg >= 1 && o.flowReg <= 5) {
        const auto& row = t.index[o.flowReg - 1];
        index = float(row[0]);
        // A jet-form column counts only where that position has regulator data;
        // the option is looked at whether or not its frame is shown.
        const int p = o.rawJetForm;
        if (p >= 2 && p <= 4 && t.gate[p - 1] != 0)
            index = float(row[p - 1]);
    }
    // Box 3 clears the index only for length sizes, boxes 1 and 2 for every kind.
    if (o.box == 1 || o.box == 2 || (o.box == 3 && entry == SizeEntry::Length))
        index = 0;
    if (t.noFlowRegulator)
        index = 0;
    return index;
}

double Lg(double x)
{
    return std::log(x) / std::log(10.0);
}

Power soundPower(const PowerInput& in)
{
    Power out;
    out.flow = in.flow;
    if (in.entry == SizeEntry::Length) {
        // 2000 mm in 500-mm sections is 4 sections: a flow of 400 becomes 100 and the correction
        // is 10·lg 4 ≈ 6.02 dB.
        const double sections = in.length / airdist::sectionLength(in.halfSections);
        out.flow = in.flow / sections;
        out.LengthCorrection = 10.0 * Lg(sections);
    }
    const double lgFlow = Lg(out.flow);
    // 1e-6 turns mm² into m²: 500 × 200 gives 0.1 m², whose logarithm is −1.
    const double lgArea = in.entry == SizeEntry::WidthHeight ? Lg(in.sizeA * in.sizeB * 1e-6) : 0;
    for (int i = 0; i < kBands; ++i) {
        const double a = in.set.a[i], b = in.set.b[i], c = in.set.c[i];
        out.Lw[i] = in.entry == SizeEntry::WidthHeight ? c + a * lgFlow + b * lgArea
                                                       : out.LengthCorrection + b + a * lgFlow;
        // An index of 53 adds 26.2 dB at 63 Hz, nothing at 1000 Hz, and takes off 1.2 dB at 2000
        // Hz.
        const double regulator = double(in.RegNoiseIndex) * -kAWeighting[i] / 53.0;
        out.W[i] = std::pow(10.0, 0.1 * (out.Lw[i] + regulator));
    }
    return out;
}

} // namespace vindral::acoustics
