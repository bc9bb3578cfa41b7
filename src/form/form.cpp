/*
 * Keeps the window's controls, module state and plot as plain values and turns click, choose and
 * type events into handler calls. An entry point checks the control's name and kind, changes its
 * state, then runs the handler bound to that name, which therefore sees the new state. Handlers
 * act back through the Window setters: selectOption, setChecked and typeText can run further
 * handlers, the other control setters just store. The binder must be installed before a window is
 * made; startup, or fresh on another window's catalog, then brings it to its starting state.
 */
#include "form/form.h"

#include "catalog/layout.h"
#include "catalog/rules.h"
#include "form/groups.h"
#include "form/names.h"
#include "form/settings.h"

#include <QDir>

#include <cmath>

namespace vindral {

namespace {

// One binder serves the whole process; installing another leaves the windows already made with the
// handlers they have.
Binder binder = nullptr;
JournalGuard guard;

} // namespace

void installBinder(Binder bind)
{
    binder = bind;
}

void installJournalGuard(const JournalGuard& g)
{
    guard = g;
}

// The pointers are null until a guard is installed, so test them before calling.
const JournalGuard& journalGuard()
{
    return guard;
}

Form::Form(QString programDir, Environment environment)
    : programDir_(std::move(programDir)), environment_(environment), controls_(designControls())
{
    // The environment is held by value, so this fallback stays inside the window and the caller's
    // struct keeps its nullptr.
    if (!environment_.settings)
        environment_.settings = &ownSettings_;
    // Positions are indexed, not pointers, so the index still holds after copyFrom replaces the
    // controls with those of another window built from designControls().
    for (int i = 0; i < int(controls_.size()); ++i)
        index_.insert(controls_[i].name, i);
    state_.selection.LinkAddress = settings::kSiteAddress;

    // A window without its handlers would take every click and do nothing.
    if (!binder)
        qFatal("Vindral: a window was made before the program installed its handlers");
    // Comes last because onClick and onChange assert that the control exists, which needs
    // controls_ and index_ filled.
    binder(*this);
}

void Form::onClick(const QString& name, Handler handler)
{
    Q_ASSERT_X(hasControl(name), "Form::onClick", qPrintable(name));
    clickHandlers_.insert(name, std::move(handler));
}

void Form::onChange(const QString& box, Handler handler)
{
    Q_ASSERT_X(hasControl(box), "Form::onChange", qPrintable(box));
    changeHandlers_.insert(box, std::move(handler));
}

void Form::onLoad(Handler handler)
{
    loadHandler_ = std::move(handler);
}

// Delegating lets the binder bind handlers to this window; handlers copied from `base` could go on
// acting on `base`.
Form::Form(const Form& base, Environment environment) : Form(base.programDir_, environment)
{
    base_ = &base;
    copyFrom(base);
}

Form::~Form() = default;

// Leaves the environment, catalog and handlers alone, so a trial window can be reset repeatedly
// and still answers through its own dialogs.
void Form::copyFrom(const Form& base)
{
    Q_ASSERT(base.controls_.size() == controls_.size());
    controls_ = base.controls_;
    state_ = base.state_;
    windowHeight_ = base.windowHeight_;
    plot_ = base.plot_;
}

QString Form::caption() const
{
    return windowCaption();
}

std::unique_ptr<Form> Form::fresh(const Form& base, Environment environment)
{
    auto w = std::make_unique<Form>(base.programDir_, environment);
    // Must precede startAfter, which reads the type names through catalog(); otherwise that would
    // return this window's own catalog, which nothing has loaded.
    w->base_ = &base;
    w->startBefore();
    w->startAfter();
    return w;
}

// The catalog has to be in catalog_ before startAfter fills the type list from it. When loading
// fails, what startBefore set stays and the load handler is not run.
bool Form::startup(QString* error)
{
    startBefore();
    CatalogLoad load = loadCatalogFile(QDir(programDir_).filePath("A/b"));
    if (!load.ok) {
        if (error)
            *error = load.error.message();
        return false;
    }
    catalog_ = std::move(load.catalog);
    startAfter();
    return true;
}

void Form::startBefore()
{
    windowHeight_ = 5820;
    // This runs the room type's click handler, during startup even before the catalog is loaded,
    // so that handler must not rely on catalog data.
    chooseEntry(groups::kRoomType, 0);
    for (const char* name : {ctl::Frm_rez, ctl::Frm_rezBS, ctl::Frm_IshBS})
        show(name, false);
    setGroup(groups::resultBox(groups::Result::Xotr), false);
    state_.selection.Pi = float(4.0 * std::atan(1.0));
    loadPicture(ctl::Img_VR, "Talvek.jpg");
    loadPicture(ctl::Img_Logo, "Talvek.jpg");
    state_.selection.LinkAddress = settings::kSiteAddress;
}

void Form::startAfter()
{
    const Catalog& cat = catalog();
    for (const QString& type : typeNames(cat))
        if (!control(ctl::Cmb_TipVR).items.contains(type))
            addItem(ctl::Cmb_TipVR, type);
    state_.selection.ModelCount = cat.modelCount();
    // Runs last, so the handler finds the type list and the model count ready.
    if (loadHandler_)
        loadHandler_();
}

// Entry points.

EventResult Form::click(const QString& name)
{
    if (!hasControl(name))
        return EventResult::fail("unknown control " + name);
    Control& c = ctl(name);
    switch (c.kind) {
    case ControlKind::Option:
        // Clicking an option that is already checked runs its handler again, unlike selectOption.
        markOption(name);
        break;
    case ControlKind::Check:
        c.checked = !c.checked;
        break;
    case ControlKind::Command:
    case ControlKind::Link:
        break;
    default:
        return EventResult::fail(name + " cannot be clicked");
    }
    runClickHandler(name);
    return {};
}

EventResult Form::choose(const QString& name, const QString& entry)
{
    if (!hasControl(name))
        return EventResult::fail("unknown control " + name);
    if (ctl(name).kind != ControlKind::Combo)
        return EventResult::fail(name + " is not a combo box");
    // The match is exact, and the first of equal entries is taken. Choosing the current entry
    // again still runs the handler.
    const int i = ctl(name).items.indexOf(entry);
    if (i < 0)
        return EventResult::fail("no entry \"" + entry + "\" in " + name);
    chooseEntry(name, i);
    return {};
}

EventResult Form::type(const QString& name, const QString& text)
{
    if (!hasControl(name))
        return EventResult::fail("unknown control " + name);
    const Control& c = ctl(name);
    if (c.kind != ControlKind::TextBox || c.readOnly)
        return EventResult::fail(name + " is not a text box that can be typed in");
    typeText(name, text);
    return {};
}

EventResult Form::select(const QString& name, int index)
{
    if (!hasControl(name))
        return EventResult::fail("unknown control " + name);
    const Control& c = ctl(name);
    if (c.kind != ControlKind::List)
        return EventResult::fail(name + " is not a list box");
    // -1 passes and means no line: with three lines, -1 to 2 are accepted. Selecting runs no
    // handler.
    if (index < -1 || index >= c.items.size())
        return EventResult::fail(QString("no line %1 in ").arg(index) + name);
    setSelected(name, index);
    return {};
}

// Dispatch.

void Form::runClickHandler(const QString& name)
{
    auto it = clickHandlers_.constFind(name);
    // A control without a handler is no error: its state has changed and the event still succeeds.
    if (it != clickHandlers_.constEnd())
        (*it)();
}

void Form::runChangeHandler(const QString& name)
{
    auto it = changeHandlers_.constFind(name);
    if (it != changeHandlers_.constEnd())
        (*it)();
}

void Form::chooseEntry(const QString& combo, int index)
{
    Control& c = ctl(combo);
    c.selected = index;
    // value() gives an empty text for an index outside the list, such as 0 in a combo without
    // entries.
    c.text = c.items.value(index);
    runClickHandler(combo);
}

// Options of one frame form one group.
void Form::markOption(const QString& name)
{
    const QString group = ctl(name).parent;
    // Clears the named option too and checks it afterwards, so one option ends up checked even if
    // unselectOption had left none.
    for (Control& o : controls_)
        if (o.kind == ControlKind::Option && o.parent == group)
            o.checked = false;
    ctl(name).checked = true;
}

// Window.

const Control& Form::control(const QString& name) const
{
    const int i = index_.value(name, -1);
    // Where assertions are compiled out, an unknown name still stops at at(), which throws because
    // -1 becomes a huge unsigned index.
    Q_ASSERT_X(i >= 0, "Form::control", qPrintable(name));
    return controls_.at(i);
}

Control& Form::ctl(const QString& name)
{
    return const_cast<Control&>(control(name));
}

void Form::show(const QString& name, bool visible)
{
    ctl(name).visible = visible;
}

void Form::setText(const QString& name, const QString& text)
{
    ctl(name).text = text;
}

// Unlike setText this runs the change handler, even for an unchanged text; a handler that
// unconditionally types into its own box would recurse.
void Form::typeText(const QString& box, const QString& text)
{
    ctl(box).text = text;
    runChangeHandler(box);
}

void Form::setCaption(const QString& name, const QString& caption)
{
    ctl(name).caption = caption;
}

void Form::setTooltip(const QString& name, const QString& tooltip)
{
    ctl(name).tooltip = tooltip;
}

// The box name stands for its whole group: TxtBx_Ish_h also shows or hides Lbl_IshPar3 and
// Lbl_IshRzmrnst3.
void Form::setGroup(const QString& box, bool visible)
{
    auto showGroup = [&](const groups::Group& g) {
        show(g.caption, visible);
        show(g.box, visible);
        show(g.unit, visible);
    };
    for (const groups::SchemeInput& in : groups::kSchemeInputs)
        if (box == in.group.box)
            return showGroup(in.group);
    for (const groups::ResultGroup& r : groups::kResults)
        if (box == r.group.box)
            return showGroup(r.group);
    Q_ASSERT_X(false, "Form::setGroup", qPrintable(box));
}

void Form::selectOption(const QString& name)
{
    // Returning early keeps handlers that select the same option from calling each other without
    // end.
    if (ctl(name).checked)
        return;
    markOption(name);
    runClickHandler(name);
}

// Leaves the other options alone and runs no handler, so a frame can end up with none checked.
void Form::unselectOption(const QString& name)
{
    ctl(name).checked = false;
}

void Form::setChecked(const QString& name, bool checked)
{
    Control& c = ctl(name);
    // The handler runs on a real change, not when the box already has the wanted state.
    if (c.checked == checked)
        return;
    c.checked = checked;
    runClickHandler(name);
}

void Form::setItems(const QString& name, const QStringList& items)
{
    Control& c = ctl(name);
    c.items = items;
    // An old index could point at a different entry of the new list, so the selection is dropped;
    // the text stays.
    c.selected = -1;
}

void Form::addItem(const QString& name, const QString& item)
{
    Control& c = ctl(name);
    if (c.sorted)
        insertSorted(c.items, item);
    else
        c.items.append(item);
}

void Form::removeItem(const QString& name, int index)
{
    Control& c = ctl(name);
    // An index outside the list, including -1 for no selection, is ignored.
    if (index >= 0 && index < c.items.size())
        c.items.removeAt(index);
}

// Neither updates the text nor runs a handler; chooseEntry does both for combos.
void Form::setSelected(const QString& name, int index)
{
    ctl(name).selected = index;
}

void Form::loadPicture(const QString& image, const QString& fileName)
{
    ctl(image).picture = pictureFile(programDir_, fileName);
}

void Form::setPlot(std::optional<airdist::Plot> plot)
{
    plot_ = std::move(plot);
}

void Form::setTop(const QString& name, int top)
{
    ctl(name).top = top;
}

void Form::setWindowHeight(int height)
{
    windowHeight_ = height;
}

void Form::message(const QString& title, const QString& text)
{
    environment_.dialogs.message(title, text);
}

} // namespace vindral
