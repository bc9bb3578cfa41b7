#pragma once
// A window to calculate rooms in for the project report, apart from the
// user's: started on the user's catalog, with
// the user's norm-check choices, message boxes recorded. Each room is
// applied to a fresh copy of it, so that no room sees what another left.

#include "form/form.h"
#include "project/project.h"

#include <QString>

#include <memory>

namespace vindral::outputs {

class Workbench {
public:
    explicit Workbench(const Window& user);
    // Why the window could not start (its catalog); "" when it did.
    const QString& error() const { return error_; }

    // A fresh window with the room's inputs applied through the ordinary
    // entry points; nothing when the catalog lacks an entry (`why` says which).
    std::unique_ptr<Form> load(const Inputs& in, QString* why);

    // Runs "Считай!" and, when the inputs ask for it or `acoustics` is set,
    // "Расчет акустики" on a loaded window. False when the air run refused.
    static bool calculate(Form& w, bool acoustics);

    // What a calculated window gives a room: its inputs, results and verdicts.
    static void store(const Form& w, project::Room& room);

    Recorder& recorder() { return rec_; }

private:
    Recorder rec_;
    SystemClock clock_; // the report is dated by its caller; nothing here reads it
    std::unique_ptr<Form> pristine_;
    QString error_;
};

} // namespace vindral::outputs
