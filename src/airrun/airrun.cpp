// The run of "Считай!": the isothermal switch, the engine's calculation on
// the window's inputs, then the painting and the closing stage.
#include "airrun/airrun.h"

#include "airrun/inputs.h"
#include "airrun/paint.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/statusline.h"

namespace vindral::airrun {

using airdist::Input;

void isothermalSwitch(Window& w)
{
    // Equal texts, character for character. A run refused later still leaves
    // the box ticked.
    if (w.control(groups::inputBox(Input::T0)).text == w.control(groups::inputBox(Input::Toz)).text)
        w.setChecked(ctl::Chk_Iztrm, true);
}

Calculation calculate(const Window& w)
{
    return engine::calculateAir(w.catalog(), calculationInputs(w), shownOffer(w));
}

void apply(Window& w, const Calculation& c)
{
    keepModuleState(w, c.base);
    if (c.result.airMode) {
        paintStage(w, c);
    } else {
        w.setText(groups::kLossOnlyResult, c.result.loss.text);
        w.state().airResult = c.result;
    }
    closingStage(w);
}

bool run(Window& w)
{
    const statusline::Run status(w);
    isothermalSwitch(w);
    const Calculation c = calculate(w);
    if (c.refusal) {
        // A stage that refuses has the module state of its run kept.
        if (c.moduleStateRead)
            keepModuleState(w, c.base);
        statusline::refusal(w, c.refusal->title, c.refusal->text, fieldBox(*c.refusal));
        w.message(c.refusal->title, c.refusal->text);
        return false;
    }
    apply(w, c);
    return true;
}

} // namespace vindral::airrun
