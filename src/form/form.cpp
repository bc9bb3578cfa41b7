#include "form/form.h"

#include "acousticrun/acousticrun.h"
#include "airdist/scheme.h"
#include "airrun/airrun.h"
#include "catalog/layout.h"
#include "catalog/rules.h"
#include "form/groups.h"
#include "form/mainframe.h"
#include "form/panels.h"
#include "form/settings.h"
#include "journal/journal.h"
#include "normcheck/normcheck.h"
#include "reportrun/reportrun.h"
#include "selection/selection.h"

#include <QDir>

#include <cmath>

namespace vindral {

Form::Form(QString programDir, Environment environment)
    : programDir_(std::move(programDir)), environment_(environment), controls_(designControls())
{
    if (!environment_.settings)
        environment_.settings = &ownSettings_;
    for (int i = 0; i < int(controls_.size()); ++i)
        index_.insert(controls_[i].name, i);
    state_.selection.LinkAddress = settings::kSiteAddress;

    // The dispatch table: what each control's click (or choice) runs.
    auto& c = clickHandlers_;
    c["Chk_Akust"] = [this] { layoutRule(*this); };
    c["Chk_Log"] = [this] { layoutRule(*this); };
    c["Lbl_URL"] = [this] { openSite(*this, state_.selection.LinkAddress); };
    c["Lbl_Mtdk"] = [this] {
        openSite(*this, QString(settings::kSiteAddress) + settings::kMethodologyPath);
    };
    for (airdist::Scheme s : airdist::kSchemes)
        c[groups::schemeOption(s)] = [this, s] { schemeChosen(*this, s); };
    c["Chk_Iztrm"] = [this] { isothermalClicked(*this); };
    c["Cmb_TipVR"] = [this] { selection::typeChosen(*this); };
    c["Cmb_VidVR"] = [this] { selection::modelChosen(*this); };
    c["Cmb_Tprzmr"] = [this] { selection::sizeChosen(*this); };
    c[groups::kRoomType] = [this] { ResetResultAk(*this); };
    for (int k = 1; k <= 3; ++k)
        c[groups::kPlenumOptions[k - 1]] = [this, k] { selection::plenumClicked(*this, k); };
    for (int p = 1; p <= 4; ++p)
        c[groups::kJetFormOptions[p - 1]] = [this, p] { selection::jetFormClicked(*this, p); };
    for (const char* option : groups::kFlowRegOptions)
        c[option] = [this] { selection::flowRegClicked(*this); };
    c["Cmd_DelStr"] = [this] { journal::deleteLine(*this); };
    c["Cmd_Clear"] = [this] { journal::clear(*this); };
    c["Cmd_Start"] = [this] { airrun::run(*this); };
    c["Cmd_StartAkust"] = [this] { acousticrun::run(*this); };
    c["Cmd_Word"] = [this] { reportrun::makeReport(*this); };

    // What typing in each box runs.
    auto& t = changeHandlers_;
    for (const groups::SchemeInput& in : groups::kSchemeInputs)
        t[in.group.box] = [this] { ResetResult(*this); };
    t[groups::inputBox(airdist::Input::L0)] = [this] {
        ResetResult(*this);
        ResetResultAk(*this);
    };
    t[groups::kLossOnlyFlow] = [this] { ResetResult(*this); };
    for (const char* box : {groups::kSizeA, groups::kSizeB, groups::kLength})
        t[box] = [this] { selection::typedSizeChanged(*this); };
    for (const char* box : groups::kAcousticInputs)
        t[box] = [this] { ResetResultAk(*this); };
}

Form::Form(const Form& base, Environment environment) : Form(base.programDir_, environment)
{
    base_ = &base;
    copyFrom(base);
}

Form::~Form() = default;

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

bool Form::startup(QString* error)
{
    windowHeight_ = 5820;
    chooseEntry(groups::kRoomType, 0);
    for (const char* name : {"Frm_rez", "Frm_rezBS", "Frm_IshBS"})
        show(name, false);
    setGroup(groups::resultBox(groups::Result::Xotr), false);
    state_.selection.Pi = float(4.0 * std::atan(1.0));
    loadPicture("Img_VR", "Talvek.jpg");
    loadPicture("Img_Logo", "Talvek.jpg");
    state_.selection.LinkAddress = settings::kSiteAddress;

    CatalogLoad load = loadCatalogFile(QDir(programDir_).filePath("A/b"));
    if (!load.ok) {
        if (error)
            *error = load.error.message();
        return false;
    }
    catalog_ = std::move(load.catalog);
    for (int m = 1; m <= catalog_.modelCount(); ++m) {
        const QString type = catalog_.modelText(layout::kTypeName, m);
        if (!control("Cmb_TipVR").items.contains(type))
            addItem("Cmb_TipVR", type);
    }
    state_.selection.ModelCount = catalog_.modelCount();
    journal::start(*this);
    normcheck::start(*this);
    return true;
}

// Entry points.

EventResult Form::click(const QString& name)
{
    if (!hasControl(name))
        return EventResult::fail("unknown control " + name);
    Control& c = ctl(name);
    switch (c.kind) {
    case ControlKind::Option:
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
    if (index < -1 || index >= c.items.size())
        return EventResult::fail(QString("no line %1 in ").arg(index) + name);
    setSelected(name, index);
    return {};
}

// Dispatch.

void Form::runClickHandler(const QString& name)
{
    auto it = clickHandlers_.constFind(name);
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
    c.text = c.items.value(index);
    runClickHandler(combo);
}

// Options of one frame form one group.
void Form::markOption(const QString& name)
{
    const QString group = ctl(name).parent;
    for (Control& o : controls_)
        if (o.kind == ControlKind::Option && o.parent == group)
            o.checked = false;
    ctl(name).checked = true;
}

// Window.

const Control& Form::control(const QString& name) const
{
    const int i = index_.value(name, -1);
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
    if (ctl(name).checked)
        return;
    markOption(name);
    runClickHandler(name);
}

void Form::unselectOption(const QString& name)
{
    ctl(name).checked = false;
}

void Form::setChecked(const QString& name, bool checked)
{
    Control& c = ctl(name);
    if (c.checked == checked)
        return;
    c.checked = checked;
    runClickHandler(name);
}

void Form::setItems(const QString& name, const QStringList& items)
{
    Control& c = ctl(name);
    c.items = items;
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
    if (index >= 0 && index < c.items.size())
        c.items.removeAt(index);
}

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
