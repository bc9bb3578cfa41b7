/*
 * Calculates rooms in throwaway windows, so that the user's own window keeps its inputs and
 * results. The constructor prepares one pristine window; `load` copies it and applies a room's
 * inputs, `calculate` clicks through the runs on that copy, and `store` reads the outcome back
 * into the room. The calls belong in that order, after a check that `error()` is empty.
 */
#include "outputs/workbench.h"

#include "form/groups.h"
#include "form/names.h"
#include "form/numbers.h"
#include "normcheck/normcheck.h"
#include "project/session.h"

#include <QLocale>

namespace vindral::outputs {

Workbench::Workbench(const Window& user)
{
    const Environment env{rec_, rec_, rec_, clock_, QString(), nullptr};
    // The user's catalog as it was read, when the user's window has one.
    if (const auto* form = dynamic_cast<const Form*>(&user);
        form && form->catalog().modelCount() > 0) {
        pristine_ = Form::fresh(*form, env);
    } else {
        pristine_ = std::make_unique<Form>(user.programDir(), env);
        // A start that fails without a text still has to fill `error_`, because an empty `error_`
        // is what tells the caller the window started.
        if (!pristine_->startup(&error_) && error_.isEmpty())
            error_ = QStringLiteral("Каталог не загружен.");
    }
    if (!error_.isEmpty())
        return;
    pristine_->state().norms = user.state().norms;
    // Messages of the start-up are dropped, so that the recorder holds just what the rooms cause.
    rec_.messages.clear();
}

std::unique_ptr<Form> Workbench::load(const Inputs& in, QString* why)
{
    auto w = std::make_unique<Form>(*pristine_,
                                    Environment{rec_, rec_, rec_, clock_, QString(), nullptr});
    w->state().norms = pristine_->state().norms;
    QString error;
    if (!applyInputs(*w, in, &error)) {
        if (why)
            *why = error;
        return nullptr;
    }
    return w;
}

bool Workbench::calculate(Form& w, bool acoustics)
{
    w.click(ctl::Cmd_Start);
    // A fresh window shows no result until a run gives one.
    const bool airMode = w.state().selection.SchemesOffered != 0;
    // The pressure loss tells whether the run succeeded; each mode shows it in its own box.
    const char* loss = airMode ? groups::resultBox(groups::Result::P) : groups::kLossOnlyResult;
    if (w.control(loss).text.isEmpty())
        return false;
    if (acoustics || w.control(ctl::Chk_Akust).checked)
        w.click(ctl::Cmd_StartAkust);
    return true;
}

void Workbench::store(const Form& w, project::Room& whole)
{
    // Results go into the room's first group; its other groups are left as they are.
    project::Group& room = whole.first();
    room.inputs = readInputs(w);
    room.air = w.state().airResult;
    room.acoustic = w.state().acousticResult;
    room.verdicts.clear();
    const normcheck::Evaluation e = normcheck::evaluate(w);
    room.normsChecked = e.on;
    if (e.on)
        for (const normcheck::Item& it : e.items) {
            project::Verdict v;
            v.quantity = it.quantity;
            v.value = it.value;
            v.unit = it.unit;
            v.limit = it.limit;
            v.outcome = norms::outcomeKey(it.verdict.outcome);
            v.text = it.text;
            v.mark = it.mark;
            v.source = it.source;
            room.verdicts.push_back(v);
        }
    room.status = project::Status::Ok;
    room.change.clear();
    room.brief.clear();
}

} // namespace vindral::outputs
