#pragma once
// The main window without a screen: every control's state, the window's
// module variables and the event entry points that the desktop view, the
// scenario runner and the tests all call. An event runs the handler bound to
// its control; the binding is the composition unit's (src/app/), so that
// this layer knows no handler. Handlers work on the Form through Window.

#include "airdist/plot.h"
#include "catalog/catalog.h"
#include "form/controls.h"
#include "form/environment.h"
#include "form/state.h"
#include "form/window.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vindral {

struct EventResult {
    bool ok = true;
    QString error; // why the event could not be delivered (unknown control, ...)
    static EventResult fail(const QString& e) { return {false, e}; }
};

class Form final : public Window {
public:
    Form(QString programDir, Environment environment);
    // A copy of a started window to try events on: its controls, module state
    // and plot, the catalog of `base` (which must outlive the copy), and its
    // own environment. Nothing done to the copy reaches `base`.
    Form(const Form& base, Environment environment);
    ~Form() override;

    // Makes a copy show again what `base` shows (controls, module state, plot).
    void copyFrom(const Form& base);

    // A window as the program starts it, on the catalog of `base` (which must
    // outlive it) and with its own environment: a scratch model to try inputs on.
    static std::unique_ptr<Form> fresh(const Form& base, Environment environment);

    // The window's load event. False when start-up failed; `error` then holds
    // the message the user is shown before the program ends.
    bool startup(QString* error);

    // Event entry points.
    EventResult click(const QString& name);
    EventResult choose(const QString& name, const QString& entry);
    EventResult type(const QString& name, const QString& text);
    EventResult select(const QString& name, int index);

    // The handlers: a click (or choice) of a control, typing in a box, the
    // load event after the catalog is read. One handler a control and event.
    using Handler = std::function<void()>;
    void onClick(const QString& name, Handler handler);
    void onChange(const QString& box, Handler handler);
    void onLoad(Handler handler);

    // What the window shows.
    const std::vector<Control>& controls() const { return controls_; }
    bool hasControl(const QString& name) const { return index_.contains(name); }
    int windowHeight() const { return windowHeight_; }
    QString caption() const;
    const std::optional<airdist::Plot>& plot() const override { return plot_; }

    // Window
    const Control& control(const QString& name) const override;
    void show(const QString& name, bool visible) override;
    void setText(const QString& name, const QString& text) override;
    void typeText(const QString& box, const QString& text) override;
    void setCaption(const QString& name, const QString& caption) override;
    void setTooltip(const QString& name, const QString& tooltip) override;
    void setGroup(const QString& box, bool visible) override;
    void selectOption(const QString& name) override;
    void unselectOption(const QString& name) override;
    void setChecked(const QString& name, bool checked) override;
    void setItems(const QString& name, const QStringList& items) override;
    void addItem(const QString& name, const QString& item) override;
    void removeItem(const QString& name, int index) override;
    void setSelected(const QString& name, int index) override;
    void loadPicture(const QString& image, const QString& fileName) override;
    void setPlot(std::optional<airdist::Plot> plot) override;
    void setTop(const QString& name, int top) override;
    void setWindowHeight(int height) override;
    void message(const QString& title, const QString& text) override;
    Environment& environment() override { return environment_; }
    const Catalog& catalog() const override { return base_ ? base_->catalog() : catalog_; }
    QString programDir() const override { return programDir_; }
    ModuleState& state() override { return state_; }
    const ModuleState& state() const override { return state_; }

private:
    Control& ctl(const QString& name);
    void markOption(const QString& name); // no handler
    void chooseEntry(const QString& combo, int index);
    void runClickHandler(const QString& name);
    void runChangeHandler(const QString& name);
    // The load event before and after the catalog is read.
    void startBefore();
    void startAfter();

    QString programDir_;
    MemorySettings ownSettings_; // when the environment brings no settings store
    Environment environment_;
    Catalog catalog_;
    const Form* base_ = nullptr; // the window a copy was made of
    ModuleState state_;
    std::vector<Control> controls_;
    QHash<QString, int> index_;
    int windowHeight_ = 0;
    std::optional<airdist::Plot> plot_;
    QHash<QString, Handler> clickHandlers_;
    QHash<QString, Handler> changeHandlers_;
    Handler loadHandler_;
};

// Binds every event of a new window to its handler. The composition above
// the handlers (src/app) installs it once, before any window is made; every
// Form is bound when it is made.
using Binder = void (*)(Form& w);
void installBinder(Binder bind);

// What the question before the window closes asks of the journal, which
// only the composition knows: whether it holds unsaved rows, the journal's
// own question, and saving it through a file dialog. Unset, the journal
// has nothing to save.
struct JournalGuard {
    bool (*unsaved)(const Window& w) = nullptr;
    bool (*confirmClose)(Window& w) = nullptr;
    bool (*save)(Window& w) = nullptr;
};
void installJournalGuard(const JournalGuard& guard);
const JournalGuard& journalGuard();

} // namespace vindral
