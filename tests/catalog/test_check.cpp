// The catalog check: what it finds in deliberately broken catalogs.
#include "helpers.h"

#include "catalog/check.h"

#include <gtest/gtest.h>

#include <functional>

using fixture::Record;
using fixture::Row;
using fixture::Scheme;
namespace layout = vindral::layout;

namespace {

// A sound list model: one size, its picture delivered, a web page.
Record model(const QString& name, const QStringList& sizes = {"200x100"})
{
    Record r;
    r.model = name;
    // The type is the same for all models made here, so two with one name clash unless a test
    // changes the type.
    r.type = "Решетки";
    r.typePicture = "pic";
    // Drops the rows a Record starts with, so the number of sizes alone decides the number of
    // rows.
    r.rows.clear();
    for (const QString& size : sizes)
        r.rows.push_back(Row{{layout::kSizeName, size},
                             {layout::kPictureName, "pic"},
                             {layout::schemeCode(1, Scheme::A), "А"}});
    return r;
}

QString record1(const QString& name = "Р")
{
    // The number is fixed at 1, so this prefix fits problems of the first record only.
    return QString("запись 1 \"%1\"").arg(name);
}

// One broken catalog and the full list of problems it must give. A sound catalog has an empty
// list, so an extra finding fails the case too.
struct CheckCase {
    const char* name;
    std::function<std::vector<Record>()> records;
    QStringList missingPictures; // standard pictures left out of jpg/
    QStringList problems;        // exactly these, in this order
};

const CheckCase kCases[] = {
    {"SoundCatalog", [] { return std::vector<Record>{model("Р")}; }, {}, {}},
    {"MissingFixedPicture",
     [] { return std::vector<Record>{model("Р")}; },
     {"Shema_Dnast.jpg"},
     {"нет рисунка jpg/Shema_Dnast.jpg"}},
    {"MissingModelPicture",
     [] {
         Record r = model("Р");
         r.rows[0].set(layout::kPictureName, "nopic");
         return std::vector<Record>{r};
     },
     {},
     {record1() + ": нет рисунка jpg/nopic.jpg"}},
    {"PictureNameWithAPath",
     [] {
         // The name leads out of jpg/, so the pic.jpg that does exist there must not satisfy it.
         // The problem is worded like that of a missing picture.
         Record r = model("Р");
         r.typePicture = "../pic";
         return std::vector<Record>{r};
     },
     {},
     {record1() + ": нет рисунка jpg/../pic.jpg"}},
    {"PageThatIsNotAWebAddress",
     [] {
         Record r = model("Р");
         r.page = "file:///etc/passwd";
         return std::vector<Record>{r};
     },
     {},
     {record1() + ": адрес страницы не http(s): \"file:///etc/passwd\""}},
    {"UnknownSchemeCodes",
     [] {
         // Row 2 is changed before row 1, but the problems are expected in row order.
         Record r = model("Р", {"a", "b"});
         r.rows[1].set(layout::schemeCode(2, Scheme::A), "A"); // Latin
         r.rows[0].set(layout::schemeCode(3, Scheme::G), "ГН");
         return std::vector<Record>{r};
     },
     {},
     {record1() + QString(", строка 1, поле %1: неизвестный код схемы \"ГН\"")
                      .arg(layout::schemeCode(3, Scheme::G)),
      record1() + QString(", строка 2, поле %1: неизвестный код схемы \"A\"")
                      .arg(layout::schemeCode(2, Scheme::A))}},
    {"WhatOffersNothingKnowingly",
     [] {
         // None of these three values is a scheme on offer, yet they are known codes and must pass
         // without a problem.
         Record r = model("Р");
         r.rows[0]
             .set(layout::schemeCode(2, Scheme::A), "2") // solid angle
             .set(layout::schemeCode(1, Scheme::B), "n")
             .set(layout::kCeilingJetCoef, "N");
         return std::vector<Record>{r};
     },
     {},
     {}},
    {"NOnlyInTheCeilingJetField",
     [] {
         // The same "N" passes in the ceiling jet field of the case above; in a scheme field it is
         // unknown.
         Record r = model("Р");
         r.rows[0].set(layout::schemeCode(2, Scheme::D), "N");
         return std::vector<Record>{r};
     },
     {},
     {record1() + QString(", строка 1, поле %1: неизвестный код схемы \"N\"")
                      .arg(layout::schemeCode(2, Scheme::D))}},
    {"SameModelTwiceInOneType",
     [] {
         // Records 1 and 3 share name and type, while record 2 shares only the name. The problem
         // is put on the later record and points back to the earlier one.
         Record other = model("Р");
         other.type = "Диффузоры"; // another type may use the name
         return std::vector<Record>{model("Р"), other, model("Р")};
     },
     {},
     {"запись 3 \"Р\": то же имя модели того же типа, что у записи 1"}},
    {"SizeNamedTwice",
     [] {
         // The repeat is reported at row 3, where the name comes back, not at row 1.
         return std::vector<Record>{model("Р", {"s", "t", "s"})};
     },
     {},
     {record1() + ", строка 3: типоразмер \"s\" повторяется"}},
    {"SizeListEndsAtAnEmptyName",
     [] {
         // The empty name in row 2 ends the list, so the second "s" in row 3 is not counted as a
         // repeat.
         return std::vector<Record>{model("Р", {"s", "", "s"})};
     },
     {},
     {}},
    {"PerModelFieldDiffersBetweenRows",
     [] {
         // Row 1 now has its own type while row 2 keeps "Решетки"; the problem names the field
         // once and no row.
         Record r = model("Р", {"a", "b"});
         r.rows[0].set(layout::kTypeName, "Клапаны");
         return std::vector<Record>{r};
     },
     {},
     {record1() + QString(": поле %1 различается в строках записи").arg(layout::kTypeName)}},
};

// Makes GoogleTest print the case by its name instead of as raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

class CatalogCheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CatalogCheckTable, FindsExactlyItsProblems)
{
    const CheckCase& c = GetParam();
    fixture::ProgramDir dir;
    // Puts in every picture a sound catalog needs, "pic.jpg" of model() included, apart from those
    // the case leaves out.
    for (const char* name :
         {"Talvek.jpg", "shapka.png", "Shema_A.jpg", "Shema_B.jpg", "Shema_V.jpg", "Shema_G.jpg",
          "Shema_D.jpg", "Shema_Dnast.jpg", "Shema_J.jpg", "pic.jpg"})
        if (!c.missingPictures.contains(name))
            dir.addPicture(name);
    dir.writeCatalog(c.records());
    const vindral::CatalogCheck check = vindral::checkCatalog(dir.path());
    // A catalog that does not load reports no problems, so without this stop the cases that expect
    // none would pass for the wrong reason.
    ASSERT_TRUE(check.loads) << check.error.toStdString();
    EXPECT_EQ(check.problems, c.problems) << check.problems.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Catalog, CatalogCheckTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CatalogCheck, SummaryNamesEntryKindsAndOfferedSchemes)
{
    fixture::ProgramDir dir;
    dir.addStandardPictures();
    Record list = model("Р", {"a", "b"});
    // Only the first row offers the two extra schemes, and "ДСВ" is to be listed as plain Д, which
    // gives "2: Д Ж" in the summary.
    list.rows[0]
        .set(layout::schemeCode(2, Scheme::D), "ДСВ")
        .set(layout::schemeCode(2, Scheme::J), "Ж");
    Record typed = model("Щ");
    typed.rows[0].set(layout::kSizeName, "dlina");
    dir.writeCatalog({list, typed});
    const vindral::CatalogCheck check = vindral::checkCatalog(dir.path());
    ASSERT_TRUE(check.loads);
    // One line of totals and one line for each of the two records.
    ASSERT_EQ(check.summary.size(), 3);
    // Two rows and one row make 3, and both models share one type. The start of the line is left
    // unchecked.
    EXPECT_TRUE(check.summary[0].endsWith(": записей 2, строк 3, типов 1"))
        << check.summary[0].toStdString();
    EXPECT_EQ(check.summary[1],
              "1. \"Р\" тип \"Решетки\", размер: список, строк 2, схемы 1: А; 2: Д Ж; 3: -; 4: -");
    EXPECT_EQ(check.summary[2],
              "2. \"Щ\" тип \"Решетки\", размер: длина, строк 1, схемы 1: А; 2: -; 3: -; 4: -");
}

TEST(CatalogCheck, CatalogThatStopsStartUp)
{
    fixture::ProgramDir dir;
    // The row breaks off after three fields, so the load fails; the check then reports an error
    // and no problems.
    dir.writeCatalog(QByteArray("header\r\n1,2,3\r\n"));
    const vindral::CatalogCheck check = vindral::checkCatalog(dir.path());
    EXPECT_FALSE(check.loads);
    EXPECT_TRUE(check.error.contains("A/b")) << check.error.toStdString();
    EXPECT_TRUE(check.problems.isEmpty());
}

} // namespace
