#pragma once
// The check of the results against the norms, as the window offers it: the
// user's choices (remembered between runs) and the verdicts of what the
// window shows. The norm dialog of the desktop and the runner's `norms`
// action both call these functions. Nothing here changes a control.

#include "form/verdicts.h"
#include "form/window.h"
#include "norms/verdict.h"

#include <QString>

#include <optional>
#include <vector>

namespace vindral::normcheck {

using verdicts::kTitle;

// Start-up: reads the norm file beside the program and the remembered
// choices. A check remembered as on whose file cannot be read stays off, with
// a message naming the file and the line.
void start(Window& w);

// Switches the check on or off. On with a norm file that cannot be read
// (it is read again first): the message, and the check stays off.
bool setOn(Window& w, bool on);

// Choices. A row the norm file does not have is refused (false), nothing changes.
bool chooseTemperature(Window& w, const QString& conditions, const QString& rooms);
void chooseZone(Window& w, norms::Zone zone);
bool chooseNoise(Window& w, const QString& rooms);
void chooseOwnNoise(Window& w);
// The user's own limit of band `index` (0 … 7 for 63 … 8000 Hz, 8 for dBA), as typed.
void typeOwnLevel(Window& w, int index, const QString& text);
void setCorrection(Window& w, bool on);
// The permissible velocity, as typed; "" leaves the velocity unchecked.
void typePermittedVx(Window& w, const QString& text);

using verdicts::Evaluation;
using verdicts::Item;
using verdicts::kNotCheckedMark;

// The verdicts of what the window shows now.
Evaluation evaluate(const Window& w);

using verdicts::number;
using verdicts::regimeText;
using verdicts::statement;
using verdicts::temperatureRowName;
using verdicts::zoneText;

} // namespace vindral::normcheck
