#include "cli/state.h"

#include "form/schemes.h"
#include "selection/selection.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cstdio>

namespace vindral::cli {

void Recorder::message(const QString& title, const QString& text)
{
    messages_.append(QJsonObject{{"title", title}, {"text", text}});
}

void Recorder::open(const QString& address)
{
    opened_.append(address);
}

QJsonArray Recorder::takeMessages()
{
    return std::exchange(messages_, {});
}
QJsonArray Recorder::takeOpened()
{
    return std::exchange(opened_, {});
}

namespace {

QJsonObject controlJson(const Control& c)
{
    using K = ControlKind;
    QJsonObject o{{"visible", c.visible}};
    switch (c.kind) {
    case K::TextBox:
        o["text"] = c.text;
        o["tooltip"] = c.tooltip;
        break;
    case K::Combo:
        o["text"] = c.text;
        o["tooltip"] = c.tooltip;
        o["items"] = QJsonArray::fromStringList(c.items);
        break;
    case K::Option:
    case K::Check:
        o["caption"] = c.caption;
        o["tooltip"] = c.tooltip;
        o["checked"] = c.checked;
        break;
    case K::List:
        o["items"] = QJsonArray::fromStringList(c.items);
        o["selected"] = c.selected;
        break;
    case K::Image:
    case K::PictureBox:
        o["picture"] = c.picture ? QJsonValue(*c.picture) : QJsonValue();
        o["tooltip"] = c.tooltip;
        break;
    default:
        o["caption"] = c.caption;
        o["tooltip"] = c.tooltip;
        break;
    }
    if (c.top)
        o["top"] = *c.top;
    return o;
}

QJsonValue plotJson(const std::optional<Plot>& plot)
{
    if (!plot)
        return QJsonValue();
    QJsonArray items;
    for (const PlotItem& it : plot->items) {
        if (it.kind == PlotItem::Kind::Text) {
            items.append(
                QJsonObject{{"kind", "text"}, {"x", it.x1}, {"y", it.y1}, {"text", it.text}});
            continue;
        }
        QJsonValue color;
        if (it.color)
            color = QJsonArray{(*it.color)[0], (*it.color)[1], (*it.color)[2]};
        items.append(QJsonObject{{"kind", "line"},
                                 {"x1", it.x1},
                                 {"y1", it.y1},
                                 {"x2", it.x2},
                                 {"y2", it.y2},
                                 {"color", color},
                                 {"width", it.width},
                                 {"style", it.dotted ? "dot" : "solid"}});
    }
    return QJsonObject{{"width", plot->width}, {"height", plot->height}, {"items", items}};
}

} // namespace

QString stateJson(const Form& form, Recorder& rec)
{
    QJsonObject controls;
    for (const Control& c : form.controls())
        controls[c.name] = controlJson(c);
    QJsonObject state{{"ModelIndex", form.ModelIndex},
                      {"SizeIndex", form.SizeIndex},
                      {"ModelCount", form.ModelCount},
                      {"SchemesOffered", double(form.SchemesOffered)},
                      {"LinkAddress", form.LinkAddress},
                      {"ResultNote", form.ResultNote},
                      {"LastRowAcoustic", form.LastRowAcoustic},
                      {"JournalCleared", form.JournalCleared},
                      {"CommaCount", form.CommaCount}};
    QJsonObject root{
        {"window", QJsonObject{{"height", form.windowHeight()}, {"caption", form.caption()}}},
        {"controls", controls},
        {"state", state},
        {"messages", rec.takeMessages()},
        {"opened", rec.takeOpened()},
        {"journal", QJsonArray::fromStringList(form.journal())},
        {"plot", plotJson(form.plot())},
        {"report", QJsonValue()},
    };
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

int checkCatalog(const QString& programDir)
{
    const QString path = QDir(programDir).filePath("A/b");
    CatalogLoad load = loadCatalogFile(path);
    auto line = [](const QString& t) {
        fputs(t.toUtf8().constData(), stdout);
        fputc('\n', stdout);
    };
    if (!load.ok) {
        line("Каталог не загружается:");
        line(load.error.message());
        return 1;
    }
    const Catalog& cat = load.catalog;
    QStringList problems;
    QStringList types;
    int rows = 0;
    for (int m = 1; m <= cat.modelCount(); ++m) {
        rows += cat.rowCount(m);
        if (!types.contains(cat.modelText(2, m)))
            types << cat.modelText(2, m);
    }
    line(QString("Каталог %1: записей %2, строк %3, типов %4")
             .arg(path)
             .arg(cat.modelCount())
             .arg(rows)
             .arg(types.size()));

    auto pictureProblem = [&](const QString& name, const QString& where) {
        if (name.isEmpty() || !pictureFile(programDir, name + ".jpg"))
            problems << where + QString(": нет рисунка jpg/%1.jpg").arg(name);
    };
    QStringList fixed = {"Talvek.jpg", "shapka.png", kCeilingSchemeDPicture};
    for (const SchemeInfo& s : kSchemes)
        fixed << s.picture;
    for (const QString& name : fixed)
        if (!pictureFile(programDir, name))
            problems << QString("нет рисунка jpg/%1").arg(name);

    static const QStringList kKnownCodes[6] = {{"А"},        {"Б"},        {"В"},
                                               {"Г", "ГНВ"}, {"Д", "ДСВ"}, {"Ж"}};
    static const QRegularExpression number(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)");
    const int codeFirst[4] = {14, 73, 132, 191};
    for (int m = 1; m <= cat.modelCount(); ++m) {
        const QString name = cat.modelText(1, m);
        const QString marker = cat.text(3, 1, m);
        const QString kind = marker == "n" ? "A x B" : marker == "dlina" ? "длина" : "список";
        QStringList offered;
        for (int p = 1; p <= 4; ++p) {
            QStringList s;
            for (int k = 0; k < 6; ++k)
                if (schemeOffered(cat, k, p, 1, m))
                    s << kSchemes[k].letter;
            offered << QString("%1: %2").arg(p).arg(s.isEmpty() ? "-" : s.join(' '));
        }
        line(QString("%1. \"%2\" тип \"%3\", размер: %4, строк %5, схемы %6")
                 .arg(m)
                 .arg(name, cat.modelText(2, m), kind)
                 .arg(cat.rowCount(m))
                 .arg(offered.join("; ")));

        const QString where = QString("запись %1 \"%2\"").arg(m).arg(name);
        pictureProblem(cat.text(290, 1, m), where);
        pictureProblem(cat.modelText(291, m), where);
        if (!isWebAddress(cat.modelText(292, m)))
            problems << where + QString(": адрес страницы не http(s): \"%1\"")
                                    .arg(cat.modelText(292, m));
        for (int r = 1; r <= cat.rowCount(m); ++r)
            for (int p = 0; p < 4; ++p)
                for (int k = 0; k < 6; ++k) {
                    const int field = codeFirst[p] + k;
                    const QString code = cat.text(field, r, m);
                    // Field 18 also marks "no ceiling-jet coefficient" with "N".
                    if (code.isEmpty() || code == "n" || (field == 18 && code == "N") ||
                        kKnownCodes[k].contains(code) || number.match(code).hasMatch())
                        continue;
                    problems << where +
                                    QString(", строка %1, поле %2: неизвестный код схемы \"%3\"")
                                        .arg(r)
                                        .arg(field)
                                        .arg(code);
                }
    }
    // Entries the lists cannot tell apart: the first one always wins.
    QHash<QString, int> firstOfName;
    for (int m = 1; m <= cat.modelCount(); ++m) {
        const QString key = cat.modelText(2, m) + '\n' + cat.modelText(1, m);
        if (firstOfName.contains(key))
            problems << QString("запись %1 \"%2\": то же имя модели того же типа, что у записи %3")
                            .arg(m)
                            .arg(cat.modelText(1, m))
                            .arg(firstOfName.value(key));
        else
            firstOfName.insert(key, m);
        if (cat.text(3, 1, m) == "n" || cat.text(3, 1, m) == "dlina")
            continue;
        QStringList sizes;
        for (int r = 1; r <= cat.rowCount(m) && !cat.text(3, r, m).isEmpty(); ++r) {
            if (sizes.contains(cat.text(3, r, m)))
                problems << QString("запись %1 \"%2\", строка %3: типоразмер \"%4\" повторяется")
                                .arg(m)
                                .arg(cat.modelText(1, m))
                                .arg(r)
                                .arg(cat.text(3, r, m));
            sizes << cat.text(3, r, m);
        }
    }
    for (const auto& [m, field] : load.perModelConflicts)
        problems << QString("запись %1 \"%2\": поле %3 различается в строках записи")
                        .arg(m)
                        .arg(cat.modelText(1, m))
                        .arg(field);
    if (problems.isEmpty()) {
        line("Замечаний нет.");
    } else {
        line(QString("Замечания (%1):").arg(problems.size()));
        for (const QString& p : problems)
            line("  " + p);
    }
    return 0;
}

} // namespace vindral::cli
