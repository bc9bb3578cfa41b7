/*
 * Builds a report on the catalog of a program directory. checkCatalog loads the file and, if that
 * fails, returns with only the error; otherwise it writes the summary and passes the same loaded
 * catalog to catalogProblems. That function goes through pictures, page addresses, scheme codes,
 * repeated names and the conflicts noted by the reader. A problem does not stop the check: each
 * adds one line, so a single run lists them all.
 */
#include "catalog/check.h"

#include "airdist/scheme.h"
#include "catalog/layout.h"
#include "catalog/rules.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

namespace vindral {

namespace {

using airdist::Scheme;

QString entryName(SizeEntry entry)
{
    switch (entry) {
    case SizeEntry::WidthHeight:
        return "A x B";
    case SizeEntry::Length:
        return "длина";
    case SizeEntry::List:
        // Leaves the switch for the common return below, which also serves a value outside the
        // enum.
        break;
    }
    return "список";
}

// Fields that hold a scheme code may also hold what offers nothing: empty,
// "n", a number (the solid angle, the ceiling-jet coefficient), and in the
// field that scheme Ж reads as its coefficient, "N".
bool offersNothingKnowingly(int field, const QString& code)
{
    // Compiled once and kept between calls. It takes "0.5", ".5", "-3" and "1e-3", with blanks
    // around them, but not "1,5" or a lone point.
    static const QRegularExpression number(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)");
    return code.isEmpty() || isAbsent(code) ||
           (field == layout::kCeilingJetCoef && noCeilingJet(code)) ||
           number.match(code).hasMatch();
}

QString where(const Catalog& cat, int m)
{
    return QString("запись %1 \"%2\"").arg(m).arg(cat.modelText(layout::kModelName, m));
}

// Every problem of a catalog that loads, for the pictures in <programDir>/jpg.
QStringList catalogProblems(const CatalogLoad& load, const QString& programDir)
{
    // Expects a load that succeeded.
    const Catalog& cat = load.catalog;
    QStringList problems;

    // These names come from the code, not from the catalog, so a missing one is reported once and
    // without a record.
    QStringList fixed = {"Talvek.jpg", "shapka.png", airdist::kCeilingSchemeDPicture};
    for (Scheme s : airdist::kSchemes)
        fixed << airdist::info(s).picture;
    for (const QString& name : fixed)
        if (!pictureFile(programDir, name))
            problems << QString("нет рисунка jpg/%1").arg(name);

    // The catalog holds picture names without their extension. An empty name is a problem in
    // itself and is not looked up as ".jpg".
    auto pictureProblem = [&](const QString& name, int m) {
        if (name.isEmpty() || !pictureFile(programDir, name + ".jpg"))
            problems << where(cat, m) + QString(": нет рисунка jpg/%1.jpg").arg(name);
    };
    for (int m = 1; m <= cat.modelCount(); ++m) {
        // Only row 1's picture is checked, although each row has the field; the type picture
        // belongs to the whole model.
        pictureProblem(cat.text(layout::kPictureName, 1, m), m);
        pictureProblem(cat.modelText(layout::kTypePictureName, m), m);
        const QString page = cat.modelText(layout::kModelPageAddress, m);
        if (!isWebAddress(page))
            problems << where(cat, m) + QString(": адрес страницы не http(s): \"%1\"").arg(page);
        for (int r = 1; r <= cat.rowCount(m); ++r)
            for (int p = 1; p <= 4; ++p)
                for (Scheme s : airdist::kSchemes) {
                    // Position 2 and scheme 4 give field 77: the block begins at 68, ζ with a box
                    // is 71, and the codes start two fields after it. Position 1 and scheme 4 give
                    // 18, the field scheme Ж reads as well.
                    const int field = layout::schemeCode(p, int(s));
                    const QString code = cat.text(field, r, m);
                    // A code passes if it offers this scheme or is a known way to offer none; what
                    // is left is most likely a typing error.
                    if (airdist::offers(s, code) || offersNothingKnowingly(field, code))
                        continue;
                    problems << where(cat, m) +
                                    QString(", строка %1, поле %2: неизвестный код схемы \"%3\"")
                                        .arg(r)
                                        .arg(field)
                                        .arg(code);
                }
    }

    // Entries the lists cannot tell apart: the first one always wins.
    QHash<QString, int> firstOfName;
    for (int m = 1; m <= cat.modelCount(); ++m) {
        const QString name = cat.modelText(layout::kModelName, m);
        // A field never holds a line break, so the separator keeps type "AB" with name "C" apart
        // from type "A" with name "BC".
        const QString key = cat.modelText(layout::kTypeName, m) + '\n' + name;
        // The first record stays in the table: if records 2, 5 and 7 share a key, both 5 and 7 are
        // reported against 2.
        if (firstOfName.contains(key))
            problems << where(cat, m) + QString(": то же имя модели того же типа, что у записи %1")
                                            .arg(firstOfName.value(key));
        else
            firstOfName.insert(key, m);
        // With the other kinds of entry, row 1's size name is a marker and not a label to choose
        // from, so repeats are looked for only in lists.
        if (sizeEntry(cat, m) != SizeEntry::List)
            continue;
        QStringList sizes;
        for (int r = 1; r <= cat.rowCount(m); ++r) {
            const QString size = cat.text(layout::kSizeName, r, m);
            // An empty size name ends the list; rows after it are not compared.
            if (size.isEmpty())
                break;
            if (sizes.contains(size))
                problems
                    << where(cat, m) +
                           QString(", строка %1: типоразмер \"%2\" повторяется").arg(r).arg(size);
            // Added even when repeated, which changes nothing for later rows: 10, 20, 10, 10
            // reports rows 3 and 4.
            sizes << size;
        }
    }
    // Only the reader can tell these, since lookups give the last row's value for every row. The
    // pairs come sorted by model, then field.
    for (const auto& [m, field] : load.perModelConflicts)
        problems << where(cat, m) + QString(": поле %1 различается в строках записи").arg(field);
    return problems;
}

} // namespace

CatalogCheck checkCatalog(const QString& programDir)
{
    CatalogCheck check;
    const QString path = QDir(programDir).filePath("A/b");
    const CatalogLoad load = loadCatalogFile(path);
    if (!load.ok) {
        // `loads` stays false, and summary and problems stay empty.
        check.error = load.error.message();
        return check;
    }
    check.loads = true;
    const Catalog& cat = load.catalog;
    QStringList types;
    int rows = 0;
    for (int m = 1; m <= cat.modelCount(); ++m) {
        rows += cat.rowCount(m);
        // Collects each type name once; an empty name counts as a type too.
        if (!types.contains(cat.modelText(layout::kTypeName, m)))
            types << cat.modelText(layout::kTypeName, m);
    }
    // One arg call with all the texts fills the places in a single pass, so a "%2" inside the path
    // is not taken for a place to fill.
    check.summary << QString("Каталог %1: записей %2, строк %3, типов %4")
                         .arg(path, QString::number(cat.modelCount()), QString::number(rows),
                              QString::number(types.size()));
    for (int m = 1; m <= cat.modelCount(); ++m) {
        QStringList offered;
        for (int p = 1; p <= 4; ++p) {
            QStringList letters;
            // Asks about row 1 only, so the summary does not show where later rows of the model
            // offer other schemes.
            for (Scheme s : airdist::kSchemes)
                if (schemeOffered(cat, s, p, 1, m))
                    letters << airdist::info(s).letter;
            // Letters А and В at position 1 and none at position 2 give "1: А В; 2: -" once
            // joined.
            offered << QString("%1: %2").arg(p).arg(letters.isEmpty() ? "-" : letters.join(' '));
        }
        // Names from the catalog may hold a percent sign, so here too all texts go into one arg
        // call.
        check.summary << QString("%1. \"%2\" тип \"%3\", размер: %4, строк %5, схемы %6")
                             .arg(QString::number(m), cat.modelText(layout::kModelName, m),
                                  cat.modelText(layout::kTypeName, m), entryName(sizeEntry(cat, m)),
                                  QString::number(cat.rowCount(m)), offered.join("; "));
    }
    check.problems = catalogProblems(load, programDir);
    return check;
}

} // namespace vindral
