// The run of "Расчет акустики": the engine's levels, then the labels, the
// module state and the journal row.
#include "acousticrun/acousticrun.h"

#include "acoustics/results.h"
#include "airrun/inputs.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/statusline.h"
#include "journal/journal.h"

namespace vindral::acousticrun {

Calculation calculate(const Window& w)
{
    // Besides the typed inputs, this takes the air result kept in the module state, so the same
    // texts can give another outcome once that state changes.
    return engine::calculateAcoustic(w.catalog(), airrun::calculationInputs(w),
                                     airrun::shownOffer(w), w.state().airResult);
}

void apply(Window& w, const Calculation& c)
{
    for (int i = 0; i < acoustics::kLevels; ++i)
        w.setCaption(groups::kBandLabels[i], c.result.levels[size_t(i)].text);
    w.state().acousticResult = c.result;
    // Slot 0 of both arrays is unused; CommaCount tells how far the copied entries are filled.
    AcousticState& kept = w.state().acoustic;
    kept.CommaCount = c.distanceList.CommaCount;
    kept.CommaPos = c.distanceList.CommaPos;
    kept.Distances = c.distanceList.Distances;
    kept.RegNoiseIndex = c.regNoiseIndex;

    const bool airMode = w.state().selection.SchemesOffered == 1.0f;
    JournalAcousticRow row;
    // These texts are read from the window now, while distances and levels come from `c`; the
    // inputs must not change between calculate and apply, or the journal row would mix two sets of
    // data.
    row.flow =
        w.control(airMode ? groups::inputBox(airdist::Input::L0) : groups::kLossOnlyFlow).text;
    row.roomA = w.control(groups::kAcousticInputs[0]).text;
    row.roomB = w.control(groups::kAcousticInputs[1]).text;
    row.roomH = w.control(groups::kAcousticInputs[2]).text;
    row.roomType = w.control(groups::kRoomType).selected;
    row.deviceCount = w.control(ctl::TxtBx_NVR).text;
    row.distances = c.distances;
    row.levels = c.result.levels;
    journal::appendAcousticRow(w, row);
}

bool run(Window& w)
{
    const statusline::Run status(w);
    const Calculation c = calculate(w);
    // The levels, module state and journal are written in apply alone, so returning on a refusal
    // leaves the previous run's results standing.
    if (c.refusal) {
        statusline::refusal(w, c.refusal->title, c.refusal->text, airrun::fieldBox(*c.refusal));
        w.message(c.refusal->title, c.refusal->text);
        return false;
    }
    apply(w, c);
    return true;
}

} // namespace vindral::acousticrun
