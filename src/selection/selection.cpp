// Type, model, size and option choices, and the rules that turn catalog
// entries into shown option frames and offered schemes.
#include "selection/selection.h"
#include "form/form.h"
#include "form/schemes.h"
#include "form/settings.h"

namespace vindral {

namespace {

constexpr int kJetFormCaption[4] = {8, 68, 127, 186};
constexpr int kSchemeCodeFirst[4] = {14, 73, 132, 191}; // А, then Б, В, Г, Д, Ж
constexpr int kFlowRegCaption[5] = {245, 254, 263, 272, 281};

bool offers(int scheme, const QString& code)
{
    switch (scheme) {
    case 0:
        return code == "А";
    case 1:
        return code == "Б";
    case 2:
        return code == "В";
    case 3:
        return code == "Г" || code == "ГНВ";
    case 4:
        return code == "Д" || code == "ДСВ";
    case 5:
        return code == "Ж";
    }
    return false;
}

} // namespace

bool schemeOffered(const Catalog& cat, int scheme, int position, int row, int model)
{
    return offers(scheme, cat.text(kSchemeCodeFirst[position - 1] + scheme, row, model));
}

static int selectedOf(const Form& f, const QString& prefix, int count)
{
    for (int i = 1; i <= count; ++i)
        if (f.control(prefix + QString::number(i)).checked)
            return i;
    return 0;
}

EffectiveSelection Form::effectiveSelection() const
{
    EffectiveSelection s;
    s.rawJetForm = std::max(1, selectedOf(*this, "Opt_RegForm", 4));
    s.jetFormShown = control("Frm_RegForm").visible;
    s.jetForm = s.jetFormShown ? s.rawJetForm : 1;
    s.box = control("Frm_KSD").visible ? selectedOf(*this, "Opt_KSD", 3) : 0;
    s.flowReg = control("Frm_RegRash").visible ? selectedOf(*this, "Opt_RegRash", 5) : 0;
    return s;
}

SizeEntry Form::sizeEntry() const
{
    const QString marker = catalog_.text(3, 1, ModelIndex);
    if (marker == "n")
        return SizeEntry::WidthHeight;
    if (marker == "dlina")
        return SizeEntry::Length;
    return SizeEntry::List;
}

void Form::typeChosen()
{
    show("Img_Logo", true);
    setCaption("Lbl_URL", settings::kSiteAddress);
    LinkAddress = settings::kSiteAddress;
    setTooltip("Lbl_URL", "Переход на сайт " + QString(settings::kSiteDomain));
    ResetResult();
    ResetResultAk();
    show("PicBx_Gr", false);
    for (const char* f :
         {"Frm_KSD", "Frm_RegRash", "Frm_RegForm", "Frm_Dlina", "Frm_Rzmr", "Frm_Tprzmr"})
        show(f, false);
    show("Cmb_VidVR", true);
    ctl("Cmb_VidVR").items.clear();
    ctl("Cmb_VidVR").selected = -1;
    show("TxtBx_Anons", true);
    for (const char* f : {"Frm_VbrShm", "Frm_rez", "Frm_rezBS", "Frm_IshBS"})
        show(f, false);
    setText("Cmb_VidVR", "Выбор воздухораспределителя");
    modelIsChosen_ = false;

    const QString type = control("Cmb_TipVR").text;
    ModelIndex = 0;
    for (int m = 1; m <= catalog_.modelCount(); ++m)
        if (catalog_.modelText(2, m) == type) {
            ModelIndex = m;
            break;
        }
    loadPicture("Img_VR", catalog_.modelText(291, ModelIndex) + ".jpg");
    Control& models = ctl("Cmb_VidVR");
    for (int m = 1; m <= catalog_.modelCount(); ++m)
        if (catalog_.modelText(2, m) == type)
            insertSorted(models.items, catalog_.modelText(1, m));
}

void Form::setFlowRegCaptions(int row, int model)
{
    for (int q = 1; q <= 5; ++q)
        setCaption(QString("Opt_RegRash%1").arg(q),
                   catalog_.text(kFlowRegCaption[q - 1], row, model));
}

void Form::showFlowRegPositions(int row, int model)
{
    show("Opt_RegRash4", catalog_.text(kFlowRegCaption[3], row, model) != "n");
    show("Opt_RegRash5", catalog_.text(kFlowRegCaption[4], row, model) != "n");
    // A position the device does not have cannot stay chosen: its factor
    // reads 0 and would give no pressure loss at all.
    for (const char* o : {"Opt_RegRash4", "Opt_RegRash5"})
        if (control(o).checked && !control(o).visible)
            selectOption("Opt_RegRash1");
}

void Form::modelChosen()
{
    ResetResult();
    ResetResultAk();
    show("PicBx_Gr", false);
    selectOption("Opt_RegForm1");
    ModelIndex = 0;
    SizeIndex = 1;
    setCaption("Lbl_URL", "ВР на " + QString(settings::kSiteDomain));
    setTooltip("Lbl_URL", "Описание выбранного воздухораспределителя на сайте " +
                              QString(settings::kSiteDomain));
    show("Frm_KSD", false);
    show("Opt_KSD1", true);
    show("Opt_KSD3", true);
    show("Frm_RegRash", false);
    show("Frm_RegForm", false);
    for (const char* o : {"Opt_RegForm2", "Opt_RegForm3", "Opt_RegForm4"})
        show(o, true);
    selectOption("Opt_RegForm1");
    SchemesOffered = 0;
    setChecked("Chk_Iztrm", false);
    for (const SchemeInfo& s : kSchemes) {
        show(s.option, false);
        uncheckOption(s.option);
    }
    Control& sizes = ctl("Cmb_Tprzmr");
    sizes.items.clear();
    sizes.selected = -1;
    sizes.text.clear();

    // The model is looked up within the chosen type: the same name under
    // another type is another device with its own data.
    const QString name = control("Cmb_VidVR").text;
    const QString type = control("Cmb_TipVR").text;
    for (int m = 1; m <= catalog_.modelCount(); ++m)
        if (catalog_.modelText(1, m) == name && catalog_.modelText(2, m) == type) {
            ModelIndex = m;
            break;
        }
    modelIsChosen_ = ModelIndex > 0;
    loadPicture("Img_VR", catalog_.text(290, 1, ModelIndex) + ".jpg");
    LinkAddress = catalog_.modelText(292, ModelIndex);
    setFlowRegCaptions(1, ModelIndex);
    showFlowRegPositions(1, ModelIndex);

    switch (sizeEntry()) {
    case SizeEntry::Length:
        show("Frm_Tprzmr", false);
        show("Frm_Rzmr", false);
        show("Frm_Dlina", true);
        plenumFlowRule(1, ModelIndex);
        jetFormCaptionRule(1, ModelIndex);
        break;
    case SizeEntry::WidthHeight:
        show("Frm_Tprzmr", false);
        show("Frm_Dlina", false);
        show("Frm_Rzmr", true);
        plenumFlowRule(1, ModelIndex);
        jetFormCaptionRule(1, ModelIndex);
        break;
    case SizeEntry::List:
        show("Frm_Rzmr", false);
        show("Frm_Dlina", false);
        show("Frm_Tprzmr", true);
        fillSizeList();
        break;
    }
    schemeRule(1, 1, ModelIndex, false);
    SkrVbrShm();
}

void Form::fillSizeList()
{
    Control& sizes = ctl("Cmb_Tprzmr");
    for (int r = 1; r <= kMaxRows; ++r) {
        const QString name = catalog_.text(3, r, ModelIndex);
        if (name.isEmpty())
            break;
        sizes.items.append(name);
    }
    sizes.selected = -1;
}

void Form::sizeChosen()
{
    for (const char* box : {"TxtBx_p", "TxtBx_Vx", "TxtBx_dtx", "TxtBx_xotr"})
        setText(box, "");
    show("Frm_RegRash", false);
    const QString name = control("Cmb_Tprzmr").text;
    for (int r = 1; r <= kMaxRows; ++r)
        if (catalog_.text(3, r, ModelIndex) == name) {
            SizeIndex = r;
            break;
        }
    setFlowRegCaptions(SizeIndex, ModelIndex);
    plenumFlowRule(SizeIndex, ModelIndex);
    jetFormCaptionRule(SizeIndex, ModelIndex);
}

void Form::typedSizeChanged()
{
    ResetResult();
    ResetResultAk();
}

void Form::plenumFlowRule(int row, int model)
{
    const bool noFlowReg = catalog_.text(245, row, model) == "n";
    if (catalog_.real(12, row, model) != 0.0f) {
        show("Frm_KSD", true);
        if (catalog_.real(11, row, model) == 0.0f) {
            show("Opt_KSD1", false);
            selectOption("Opt_KSD2");
        }
        if (noFlowReg) {
            show("Opt_KSD3", false);
            selectOption("Opt_KSD2");
        }
        if (control("Opt_KSD3").checked) {
            show("Frm_RegRash", true);
            setCaption("Frm_RegRash", "Рег. расх. КСД");
        }
    } else {
        show("Frm_KSD", false);
        setCaption("Frm_RegRash", "Рег. расх. ВР");
        show("Frm_RegRash", !noFlowReg);
    }
    showFlowRegPositions(row, model);
}

void Form::jetFormCaptionRule(int row, int model)
{
    if (catalog_.text(kJetFormCaption[0], row, model) == "n") {
        show("Frm_RegForm", false);
        return;
    }
    show("Frm_RegForm", true);
    for (int p = 1; p <= 4; ++p)
        setCaption(QString("Opt_RegForm%1").arg(p),
                   catalog_.text(kJetFormCaption[p - 1], row, model));
    for (int p = 2; p <= 4; ++p) {
        const QString option = QString("Opt_RegForm%1").arg(p);
        show(option, catalog_.text(kJetFormCaption[p - 1], row, model) != "n");
        // A position this size does not have cannot stay chosen: its
        // coefficients read 0.
        if (control(option).checked && !control(option).visible)
            selectOption("Opt_RegForm1");
    }
}

void Form::schemeRule(int position, int row, int model, bool showAnyPanel)
{
    SchemesOffered = 0;
    for (const SchemeInfo& s : kSchemes)
        show(s.option, false);
    for (int s = 0; s < 6; ++s) {
        if (!schemeOffered(catalog_, s, position, row, model))
            continue;
        show(kSchemes[s].option, true);
        if (SchemesOffered == 0.0f) {
            selectOption(kSchemes[s].option);
            loadPicture("Img_Sh", kSchemes[s].picture);
            SchemesOffered = 1;
            if (showAnyPanel || s == 0)
                panel(s);
        }
    }
}

void Form::plenumClicked(int which)
{
    ResetResult();
    ResetResultAk();
    show("PicBx_Gr", false);
    if (which < 3) {
        show("Frm_RegRash", false);
        return;
    }
    show("Frm_RegRash", true);
    setCaption("Frm_RegRash", "Рег. расх. КСД");
    setFlowRegCaptions(SizeIndex, ModelIndex);
    showFlowRegPositions(SizeIndex, ModelIndex);
}

void Form::jetFormClicked(int position)
{
    ResetResult();
    ResetResultAk();
    schemeRule(position, SizeIndex, ModelIndex, position >= 3);
    SkrVbrShm();
    if (!control("Opt_ShB").checked)
        show("PicBx_Gr", false);
}

void Form::flowRegClicked()
{
    ResetResult();
    ResetResultAk();
    show("PicBx_Gr", false);
}

} // namespace vindral
