/*
 * Describes the main window as data: designControls() builds the list of controls with their
 * starting state, and the text functions supply the longer wordings. A local builder appends the
 * controls in order and remembers the frame that encloses the next one. Form takes the list,
 * indexes it by name and changes the entries in place, so a name must occur only once.
 * insertSorted() serves the combo boxes marked as sorted, which start without entries and are
 * filled later through Form::addItem().
 */
#include "controls.h"

#include "form/groups.h"
#include "form/names.h"
#include "form/settings.h"

namespace vindral {

QString kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Frame:
        return "frame";
    case ControlKind::Label:
        return "label";
    case ControlKind::Link:
        return "link";
    case ControlKind::TextBox:
        return "textbox";
    case ControlKind::Combo:
        return "combo";
    case ControlKind::Option:
        return "option";
    case ControlKind::Check:
        return "check";
    case ControlKind::Command:
        return "command";
    case ControlKind::Image:
        return "image";
    case ControlKind::PictureBox:
        return "picturebox";
    case ControlKind::List:
        return "list";
    }
    // Reached only by a value outside the enumerators. Without a default case the compiler can
    // warn when a new kind is not handled above.
    return {};
}

// The lines are joined by newlines, and the empty last element makes the text end with one. The
// breaks are fixed here, so a longer line is not split again by this function.
QString welcomeText()
{
    const QStringList lines = {
        "Уважаемый Пользователь!",
        "Представляем Вам программу Vindral, ",
        "предназначенную для расчета ",
        "воздухораспределения в помещениях. ",
        "Программа реализована на основе \"Указаний по ",
        "расчету и применению воздухораспределителей\", ",
        "разработанных в лаборатории завода \"Талвек\". ",
        "Актуальную версию программы Vindral можно ",
        "скачать с сайта " + QString(settings::kSiteAddress),
        "Предложения и замечания по работе программы ",
        "Vindral принимаются по электронному адресу ",
        QString(settings::kFeedbackAddress),
        "",
    };
    return lines.join('\n');
}

QString windowCaption()
{
    // The run of 107 spaces keeps the version well to the right of the address in the title bar.
    return "Vindral.  Программа расчета воздухораспределения. " +
           QString(settings::kFeedbackAddress) + QString(107, ' ') + "Версия " + settings::kVersion;
}

// The position in this list is what a combo box stores as its selection, and Form::startBefore()
// picks entry 0, so reordering changes the default. Form::choose() compares whole strings, which
// makes the double spaces part of the entries.
QStringList roomTypes()
{
    return {
        "Помещение с небольшим количеством людей",
        "Помещение с жесткой мебелью и большим количеством людей",
        "Помещение  с небольшим количеством людей и мягкой мебелью",
        "Помещение  с большим количеством людей и с мягкой мебелью",
        "Помещение со звукопоглощающей облицовкой потолка и части стен",
    };
}

namespace {

// Collects controls in the order they are added. The current frame name is plain state: it stays
// in force until beginFrame() or a direct assignment changes it.
struct Builder {
    std::vector<Control> out;
    QString frame; // parent of the controls added next

    // Puts the wording into text for text boxes and combo boxes and into caption for the other
    // kinds. The returned reference lets the caller adjust the new control, but it must be used
    // before the next add(), which may move the vector's storage.
    Control& add(ControlKind kind, const QString& name, const QString& captionOrText = {},
                 const QString& tooltip = {})
    {
        Control c;
        c.kind = kind;
        c.name = name;
        c.parent = frame;
        if (kind == ControlKind::TextBox || kind == ControlKind::Combo)
            c.text = captionOrText;
        else
            c.caption = captionOrText;
        c.tooltip = tooltip;
        out.push_back(c);
        return out.back();
    }
    // Adds the frame under its own parent first and only then makes it the parent of what follows.
    // For example, Frm_Tprzmr gets the parent Frame1, and the Cmb_Tprzmr added next gets the
    // parent Frm_Tprzmr. With the two assignments swapped, a frame would enclose itself.
    Control& beginFrame(const QString& name, const QString& caption, const QString& parent,
                        const QString& tooltip = {})
    {
        frame = parent;
        Control& c = add(ControlKind::Frame, name, caption, tooltip);
        frame = name;
        return c;
    }
};

} // namespace

// Builds a new list on each call, with the same names in the same order. Form::copyFrom() depends
// on that: it copies the controls of another form but keeps its own index of positions.
std::vector<Control> designControls()
{
    using K = ControlKind;
    Builder b;

    // Device selection.
    b.beginFrame(ctl::Frame1, "Выбор воздухораспределителя", "");
    // The wording given to a combo box is its shown text until Form::chooseEntry() replaces it; it
    // is not one of the entries. The sorted mark makes Form::addItem() place entries by collation
    // instead of appending them.
    b.add(K::Combo, ctl::Cmb_TipVR, "Тип воздухораспределителя", "Выбор типа воздухораспределителя")
        .sorted = true;
    {
        Control& c = b.add(K::Combo, ctl::Cmb_VidVR, "Выбор воздухораспределителя",
                           "Выбор воздухораспределителя");
        c.sorted = true;
        c.visible = false;
    }
    // Hiding a frame sets only the frame's own flag. The controls inside keep visible = true, so
    // showing the frame again needs no change to them.
    b.beginFrame(ctl::Frm_Tprzmr, "Типоразмер", ctl::Frame1).visible = false;
    b.add(K::Combo, ctl::Cmb_Tprzmr, "Типоразмер", "Выбор типоразмера");
    b.beginFrame(ctl::Frm_Rzmr, "Типоразмер", ctl::Frame1, "Ввод типоразмера").visible = false;
    b.add(K::Label, ctl::Lbl_A, "A, мм");
    b.add(K::TextBox, ctl::TxtBx_A, "600");
    b.add(K::Label, ctl::Lbl_B, "B, мм");
    b.add(K::TextBox, ctl::TxtBx_B, "300");
    b.beginFrame(ctl::Frm_Dlina, "Длина, мм", ctl::Frame1, "Ввод длины щелевой решетки").visible =
        false;
    b.add(K::TextBox, ctl::TxtBx_Dlina, "1000");
    b.beginFrame(ctl::Frm_KSD, "КСД", ctl::Frame1, "Наличие и тип камеры статического давления")
        .visible = false;
    // Options exclude one another within their parent frame, as Form::markOption() clears all
    // options with the same parent. Each set of alternatives therefore needs a frame of its own,
    // and at most one of them may start checked.
    b.add(K::Option, ctl::Opt_KSD1, "Нет").checked = true;
    b.add(K::Option, ctl::Opt_KSD2, "КСД");
    b.add(K::Option, ctl::Opt_KSD3, "КСР");
    b.beginFrame(ctl::Frm_RegForm, "Рег. формы струи", ctl::Frame1,
                 "Регулирование формы струи и другие параметры")
        .visible = false;
    b.add(K::Option, ctl::Opt_RegForm1, "Opt1").checked = true;
    b.add(K::Option, ctl::Opt_RegForm2, "Opt2");
    b.add(K::Option, ctl::Opt_RegForm3, "Opt3");
    b.add(K::Option, ctl::Opt_RegForm4, "Opt4");
    b.beginFrame(ctl::Frm_RegRash, "Рег. расхода", ctl::Frame1, "Положение регулятора расхода")
        .visible = false;
    b.add(K::Option, ctl::Opt_RegRash1, "b=0°").checked = true;
    b.add(K::Option, ctl::Opt_RegRash2, "b=15°");
    b.add(K::Option, ctl::Opt_RegRash3, "b=30°");
    b.add(K::Option, ctl::Opt_RegRash4, "b=45°");
    b.add(K::Option, ctl::Opt_RegRash5, "b=60°");
    // Returns to the outer frame; otherwise the picture, the link and the button would land in
    // Frm_RegRash and disappear along with it.
    b.frame = ctl::Frame1;
    b.add(K::Image, ctl::Img_VR);
    b.add(K::Link, ctl::Lbl_URL, settings::kSiteAddress,
          "Переход на сайт " + QString(settings::kSiteDomain));
    b.add(K::Command, ctl::Cmd_Podbor, "Подбор типоразмера",
          "Расчет всех типоразмеров модели с выбранными исполнением, схемой и исходными данными")
        .visible = false;

    // Pressure-loss-only panel.
    b.beginFrame(ctl::Frm_IshBS, "Расход воздуха", "");
    b.add(K::Label, ctl::Lbl_L_BS, "L0 = ");
    b.add(K::TextBox, ctl::TxtBx_L_BS, "1000", "Объемный расход приточного воздуха, м3/ч");
    b.add(K::Label, ctl::Lbl_L_BSRzmrnst, "м3/ч");
    b.beginFrame(ctl::Frm_rezBS, "Потери давления", "");
    b.add(K::Label, ctl::Lbl_P_BS, "ΔP = ");
    // Read-only boxes are outputs: Form::type() refuses them, while Form::setText() can still fill
    // them.
    b.add(K::TextBox, ctl::TxtBx_P_BS, "", "Потери полного давления, Па").readOnly = true;
    b.add(K::Label, ctl::Lbl_P_BSRzmrnst, "Па");
    b.frame = "";
    b.add(K::Image, ctl::Img_Logo).visible = false;

    // Scheme choice and inputs.
    b.beginFrame(ctl::Frm_VbrShm, "Выбор схемы подачи воздуха", "").visible = false;
    b.beginFrame(ctl::Frm_Shemy, "Схема подачи воздуха", ctl::Frm_VbrShm);
    // No scheme starts checked. Form::selectOption() does nothing for an option that is already
    // checked, so the first scheme selected that way is sure to run its handler.
    b.add(K::Option, ctl::Opt_ShA, "A");
    b.add(K::Option, ctl::Opt_ShB, "Б");
    b.add(K::Option, ctl::Opt_ShV, "В");
    b.add(K::Option, ctl::Opt_ShG, "Г");
    b.add(K::Option, ctl::Opt_ShD, "Д");
    b.add(K::Option, ctl::Opt_ShJ, "Ж");
    b.add(K::Image, ctl::Img_Sh);
    b.add(K::Link, ctl::Lbl_Mtdk, "Открыть методику");
    b.beginFrame(ctl::Frm_IshData, "Исходные данные", ctl::Frm_VbrShm);
    // Each table row yields a caption, an input box and a unit. Form::setGroup() searches the same
    // table by box name, so a row added there is both created here and can be shown or hidden as a
    // whole.
    for (const groups::SchemeInput& in : groups::kSchemeInputs) {
        b.add(K::Label, in.group.caption, in.captionText);
        b.add(K::TextBox, in.group.box, in.designText);
        b.add(K::Label, in.group.unit, in.unitText);
    }
    b.add(K::Check, ctl::Chk_Iztrm, "Изотермическая струя");
    b.frame = "";
    {
        Control& c = b.add(K::TextBox, ctl::TxtBx_Anons, welcomeText());
        c.readOnly = true;
    }
    {
        Control& c = b.add(K::PictureBox, ctl::PicBx_Gr, {}, "Траектория струи");
        c.visible = false;
    }

    // Command row and results.
    b.add(K::Command, ctl::Cmd_Start, "Считай!", "Запуск расчета воздухораспределения");
    b.beginFrame(ctl::Frm_rez, "Результат", "");
    struct ResultDesign {
        groups::Result result;
        const char* caption;
        const char* tooltip;
        const char* unit;
    };
    // Only the wording is kept here. The control names come from groups::result(), so the rows are
    // matched by the enumerator and not by their position in that table.
    const ResultDesign results[] = {
        {groups::Result::P, "ΔP = ", "Потери полного давления, Па", "Па"},
        {groups::Result::Vx, "Vx  = ",
         "Максимальная скорость приточного воздуха на входе в обслуживаемую зону, м/с", "м/с"},
        {groups::Result::Dtx, "Δtx = ",
         "Избыточная температура приточного воздуха на входе в обслуживаемую зону "
         "dtx=tx-tоз, °С",
         "°C"},
        {groups::Result::Xotr, "Xотр = ", "Расстояние до отрыва приточной струи от потолка, м",
         "м"},
    };
    for (const ResultDesign& r : results) {
        const groups::Group& g = groups::result(r.result).group;
        b.add(K::Label, g.caption, r.caption);
        // The result boxes start at "0" and are read-only.
        b.add(K::TextBox, g.box, "0", r.tooltip).readOnly = true;
        b.add(K::Label, g.unit, r.unit);
    }
    b.frame = "";
    b.add(K::Check, ctl::Chk_Akust, "Акустический расчет", "Управление журналом и отчетом");
    b.add(K::Check, ctl::Chk_Log, "Журнал и отчет", "Управление журналом и отчетом");

    // Acoustics.
    b.beginFrame(ctl::Frm_Akust, "Определение уровня звукового давления Lp в расчетной точке", "");
    b.beginFrame(ctl::Frm_IshAk, "Исходные данные для акустического расчета", ctl::Frm_Akust);
    b.add(K::Label, ctl::Lbl_Rzmr, "Размеры помещения, м");
    b.add(K::TextBox, ctl::TxtBx_Rzmr1, "10", "Размер помещения");
    b.add(K::Label, ctl::Lbl_Rzmr_x1, "x");
    b.add(K::TextBox, ctl::TxtBx_Rzmr2, "10", "Размер помещения");
    b.add(K::Label, ctl::Lbl_Rzmr_x2, "x");
    b.add(K::TextBox, ctl::TxtBx_Rzmr3, "5", "Размер помещения");
    b.add(K::Label, ctl::Lbl_TipPom, "Тип помещения");
    // The entries are set directly, with nothing selected yet; Form::startBefore() makes the first
    // choice.
    b.add(K::Combo, ctl::Cmb_TipPom, "", "Тип помещения").items = roomTypes();
    b.add(K::Label, ctl::Lbl_NVR, "Кол-во ВР");
    b.add(K::TextBox, ctl::TxtBx_NVR, "4", "Количество всех воздухораспределителей в помещении");
    b.add(K::Label, ctl::Lbl_SpskR, "Расстояния от расчетной точки до ближайших ВР, м");
    // The comma separates the numbers and the point marks the fraction, so the starting text holds
    // three distances.
    b.add(K::TextBox, ctl::TxtBx_SpskR, "1.7, 2.2, 3.5",
          "Расстояния Ri до тех  ВР, для которых Ri<=5Rmin (Rmin - расстояние до ближайшего "
          "ВР). Расстояния вводятся как список чисел, разделенных запятой. Дробная часть "
          "чисел отделяется точкой");
    // Steps out of the input frame, so that the button, the picture and the band labels belong to
    // the acoustic frame itself.
    b.frame = ctl::Frm_Akust;
    b.add(K::Command, ctl::Cmd_StartAkust, "Расчет акустики", "Запуск расчета акустики");
    b.add(K::Image, ctl::Img_AkZag);
    // The band labels start empty; their names come from the shared table.
    for (const char* band : groups::kBandLabels)
        b.add(K::Label, band, "");
    b.add(K::Label, ctl::Lbl_AkNote,
          "Акустический расчет выполняется на основе методики, изложенной в  СНиП II-12-77 "
          "\"Защита от шума\"");

    // Journal and report.
    b.frame = "";
    // The list and the two frames below are the controls that start with a top position. For the
    // others it stays unset, which differs from a position of 0.
    b.add(K::List, ctl::LstBx_Log).top = 7800;
    b.beginFrame(ctl::Frm_Jrnl, "Редактирование журнала", "").top = 9960;
    b.add(K::Command, ctl::Cmd_DelStr, "Удалить строку", "Удаление выделенной строки");
    b.add(K::Command, ctl::Cmd_Clear, "Очистить журнал", "Удаление всех записей из окна журнала");
    b.beginFrame(ctl::Frm_Word, "Отчет работы программы", "").top = 9960;
    b.add(K::TextBox, ctl::Txt_Titl, "Заголовок расчета", "Заголовок для данного расчета");
    b.add(K::Command, ctl::Cmd_Word, "Создать отчет", "Создание отчета выполненного расчета");
    return b.out;
}

} // namespace vindral

#include <QCollator>
#include <QLocale>

namespace vindral {

// The list must already be in this collation order, because the place is found by binary search.
// The search stops at the first greater entry, so adding "Б" to "А", "Б", "В" inserts it at index
// 2, after the equal one.
void insertSorted(QStringList& items, const QString& entry)
{
    // Built once, on the first call. The fixed locale keeps the order independent of the system's
    // language settings.
    static const QCollator collator(QLocale(QLocale::Russian, QLocale::Russia));
    auto it =
        std::upper_bound(items.begin(), items.end(), entry, [](const QString& a, const QString& b) {
            return collator.compare(a, b) < 0;
        });
    items.insert(it, entry);
}

} // namespace vindral
