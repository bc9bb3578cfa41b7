#pragma once
// The window as its event handlers see it. Selection, the runs and the journal
// are free functions on a Window&; the Form implements it. A handler changes
// controls only through these calls, so that "setting an option from code runs
// its handler" holds everywhere.

#include "airdist/plot.h"
#include "catalog/catalog.h"
#include "form/controls.h"
#include "form/environment.h"
#include "form/state.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace vindral {

class Window {
public:
    virtual ~Window() = default;

    // A control by name; an unknown name is a programming error.
    virtual const Control& control(const QString& name) const = 0;

    virtual void show(const QString& name, bool visible) = 0;
    // Text of a text box or combo box; no change handler runs.
    virtual void setText(const QString& name, const QString& text) = 0;
    // Text of a text box as typing would give it: its change handler runs.
    virtual void typeText(const QString& box, const QString& text) = 0;
    virtual void setCaption(const QString& name, const QString& caption) = 0;
    virtual void setTooltip(const QString& name, const QString& tooltip) = 0;
    // Shows or hides the group (caption, box, unit) of a scheme input or a
    // result, named by its box.
    virtual void setGroup(const QString& box, bool visible) = 0;

    // Selects an option in its frame; its click handler runs when it was not
    // selected, as a user's click would.
    virtual void selectOption(const QString& name) = 0;
    // Clears an option's mark; no handler runs.
    virtual void unselectOption(const QString& name) = 0;
    // Ticks or unticks a check box; its click handler runs on a change.
    virtual void setChecked(const QString& name, bool checked) = 0;

    // Entries of a combo or list box: replaced (none chosen), added (at the
    // end, or in its sorted place in a sorted combo box), removed.
    virtual void setItems(const QString& name, const QStringList& items) = 0;
    virtual void addItem(const QString& name, const QString& item) = 0;
    virtual void removeItem(const QString& name, int index) = 0;
    // The selected line of a list box, -1 for none; no handler runs.
    virtual void setSelected(const QString& name, int index) = 0;

    // Loads jpg/<fileName> into an image control; no picture when the file
    // is missing or the name is not a plain file name.
    virtual void loadPicture(const QString& image, const QString& fileName) = 0;
    // The trajectory drawing of PicBx_Gr (its visibility is show()'s).
    virtual void setPlot(std::optional<airdist::Plot> plot) = 0;
    virtual const std::optional<airdist::Plot>& plot() const = 0;
    // Layout of the window: a control's top and the window height, in layout units.
    virtual void setTop(const QString& name, int top) = 0;
    virtual void setWindowHeight(int height) = 0;

    // A modal message box; returns when answered.
    virtual void message(const QString& title, const QString& text) = 0;
    // The services outside the window (browser, word processor, clock).
    virtual Environment& environment() = 0;

    virtual const Catalog& catalog() const = 0;
    virtual QString programDir() const = 0;
    virtual ModuleState& state() = 0;
    virtual const ModuleState& state() const = 0;
};

} // namespace vindral
