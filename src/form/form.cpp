#include "form/form.h"

#include "form/schemes.h"
#include "form/settings.h"
#include "journal/journal.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace vindral {

Form::Form(QString programDir, Dialogs& dialogs, Shell& shell)
    : programDir_(std::move(programDir)), dialogs_(dialogs), shell_(shell),
      controls_(designControls())
{
    for (int i = 0; i < int(controls_.size()); ++i)
        index_.insert(controls_[i].name, i);
    LinkAddress = settings::kSiteAddress;

    auto& c = clickHandlers_;
    c["Chk_Akust"] = [this] { layoutRule(); };
    c["Chk_Log"] = [this] { layoutRule(); };
    c["Lbl_URL"] = [this] { openSite(LinkAddress); };
    c["Lbl_Mtdk"] = [this] {
        openSite(QString(settings::kSiteAddress) + settings::kMethodologyPath);
    };
    for (const SchemeInfo& s : kSchemes)
        c[s.option] = [this, name = QString(s.option)] { schemeChosen(name); };
    c["Chk_Iztrm"] = [this] { isothermalClicked(); };
    c["Cmb_TipVR"] = [this] { typeChosen(); };
    c["Cmb_VidVR"] = [this] { modelChosen(); };
    c["Cmb_Tprzmr"] = [this] { sizeChosen(); };
    c["Cmb_TipPom"] = [this] { ResetResultAk(); };
    for (int k = 1; k <= 3; ++k)
        c[QString("Opt_KSD%1").arg(k)] = [this, k] { plenumClicked(k); };
    for (int p = 1; p <= 4; ++p)
        c[QString("Opt_RegForm%1").arg(p)] = [this, p] { jetFormClicked(p); };
    for (int q = 1; q <= 5; ++q)
        c[QString("Opt_RegRash%1").arg(q)] = [this] { flowRegClicked(); };
    c["Cmd_DelStr"] = [this] { journalDelete(); };
    c["Cmd_Clear"] = [this] { journalClear(); };
    c["Cmd_Start"] = [this] { runAirCalculation(); };
    // Not built yet: say so rather than leave a button that does nothing.
    c["Cmd_StartAkust"] = [this] {
        message("Расчет акустики", "Акустический расчет в этой версии программы не выполняется.");
    };
    c["Cmd_Word"] = [this] {
        message("Отчет", "Создание отчета в этой версии программы не выполняется.");
    };

    auto& t = changeHandlers_;
    for (const char* box :
         {"TxtBx_Ish_a", "TxtBx_Ish_b", "TxtBx_Ish_h", "TxtBx_Ish_h0", "TxtBx_Ish_hoz",
          "TxtBx_Ish_alfa", "TxtBx_Ish_t", "TxtBx_Ish_t0", "TxtBx_L_BS"})
        t[box] = [this] { ResetResult(); };
    t["TxtBx_Ish_L"] = [this] {
        ResetResult();
        ResetResultAk();
    };
    for (const char* box : {"TxtBx_A", "TxtBx_B", "TxtBx_Dlina"})
        t[box] = [this] { typedSizeChanged(); };
    for (const char* box :
         {"TxtBx_Rzmr1", "TxtBx_Rzmr2", "TxtBx_Rzmr3", "TxtBx_NVR", "TxtBx_SpskR"})
        t[box] = [this] { ResetResultAk(); };
}

Form::~Form() = default;

QString Form::caption() const
{
    return windowCaption();
}

const Control& Form::control(const QString& name) const
{
    return controls_.at(index_.value(name, -1));
}

Control& Form::ctl(const QString& name)
{
    const int i = index_.value(name, -1);
    Q_ASSERT_X(i >= 0, "Form::ctl", qPrintable(name));
    return controls_.at(i);
}

void Form::show(const QString& name, bool visible)
{
    ctl(name).visible = visible;
}
void Form::setText(const QString& name, const QString& text)
{
    ctl(name).text = text;
}
void Form::setCaption(const QString& name, const QString& caption)
{
    ctl(name).caption = caption;
}
void Form::setTooltip(const QString& name, const QString& tip)
{
    ctl(name).tooltip = tip;
}

void Form::message(const QString& title, const QString& text)
{
    dialogs_.message(title, text);
}

std::optional<QString> pictureFile(const QString& programDir, const QString& fileName)
{
    if (fileName.isEmpty() || fileName.contains('/') || fileName.contains('\\') ||
        fileName.contains(".."))
        return std::nullopt;
    const QString rel = "jpg/" + fileName;
    if (!QFileInfo(QDir(programDir).filePath(rel)).isFile())
        return std::nullopt;
    return rel;
}

bool isWebAddress(const QString& address)
{
    const QString lower = address.trimmed().toLower();
    return lower.startsWith("http://") || lower.startsWith("https://");
}

void Form::loadPicture(const QString& control, const QString& fileName)
{
    ctl(control).picture = pictureFile(programDir_, fileName);
}

void Form::runClickHandler(const QString& name)
{
    auto it = clickHandlers_.constFind(name);
    if (it != clickHandlers_.constEnd())
        (*it)();
}

void Form::selectOption(const QString& name)
{
    Control& c = ctl(name);
    if (c.checked)
        return;
    markOption(name);
    runClickHandler(name);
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

void Form::uncheckOption(const QString& name)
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

void Form::chooseEntry(const QString& combo, int index)
{
    Control& c = ctl(combo);
    c.selected = index;
    c.text = c.items.value(index);
    runClickHandler(combo);
}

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
    Control& c = ctl(name);
    if (c.kind != ControlKind::TextBox || c.readOnly)
        return EventResult::fail(name + " is not a text box that can be typed in");
    c.text = text;
    auto it = changeHandlers_.constFind(name);
    if (it != changeHandlers_.constEnd())
        (*it)();
    return {};
}

EventResult Form::select(const QString& name, int index)
{
    if (!hasControl(name))
        return EventResult::fail("unknown control " + name);
    Control& c = ctl(name);
    if (c.kind != ControlKind::List)
        return EventResult::fail(name + " is not a list box");
    if (index < -1 || index >= c.items.size())
        return EventResult::fail(QString("no line %2 in %1").arg(name).arg(index));
    c.selected = index;
    return {};
}

bool Form::startup(QString* error)
{
    windowHeight_ = 5820;
    chooseEntry("Cmb_TipPom", 0);
    for (const char* name :
         {"Frm_rez", "Frm_rezBS", "Frm_IshBS", "TxtBx_xotr", "Lbl_xotr", "Lbl_xotrRzmrnst"})
        show(name, false);
    Pi = float(4.0 * std::atan(1.0));
    loadPicture("Img_VR", "Talvek.jpg");
    loadPicture("Img_Logo", "Talvek.jpg");
    LinkAddress = settings::kSiteAddress;

    CatalogLoad load = loadCatalogFile(QDir(programDir_).filePath("A/b"));
    if (!load.ok) {
        if (error)
            *error = load.error.message();
        return false;
    }
    catalog_ = std::move(load.catalog);
    Control& types = ctl("Cmb_TipVR");
    for (int m = 1; m <= catalog_.modelCount(); ++m) {
        const QString type = catalog_.modelText(2, m);
        if (!types.items.contains(type))
            insertSorted(types.items, type);
    }
    ModelCount = catalog_.modelCount();
    journal::startJournal(*this);
    return true;
}

void Form::layoutRule()
{
    const bool akust = ctl("Chk_Akust").checked;
    const bool log = ctl("Chk_Log").checked;
    show("Frm_Akust", akust);
    ctl("LstBx_Log").top = akust ? 7800 : 5400;
    ctl("Frm_Jrnl").top = akust ? 9960 : 7560;
    ctl("Frm_Word").top = akust ? 9960 : 7560;
    windowHeight_ = akust ? (log ? 11340 : 8200) : (log ? 8900 : 5780);
}

void Form::openSite(const QString& address)
{
    // A catalog address of another scheme (file:, a program path) is not opened.
    if (isWebAddress(address))
        shell_.open(address.trimmed());
}

} // namespace vindral
