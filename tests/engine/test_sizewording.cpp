// Which size a calculation was made for, as every output words it.
#include "engine/sizewording.h"

#include <gtest/gtest.h>

#include <QLocale>

using vindral::airdist::Entry;
using vindral::engine::SizeGiven;
using vindral::engine::sizeWording;

// Runs sizeWording over a table of given texts, the way the model takes its size, and the locale
// the texts were typed in. The entry decides which text counts even when others are filled in;
// without one, a listed size goes before a length and a length before A×B. Numbers are read in the
// typing locale and written in the current one, while text that is no number passes through
// unchanged.
TEST(SizeWording, ByTheEntryAndInOneNotation)
{
    const QLocale ru("ru_RU"), en("en_US");
    // Taken from the running locale, so the row typed as 0,5 expects whichever decimal sign this
    // machine writes.
    const QString half = QLocale().toString(0.5); // the current locale's writing
    struct Case {
        const char* name;
        SizeGiven given;
        std::optional<Entry> entry;
        QLocale typedIn;
        QString wording;
    };
    const Case cases[] = {
        {"listed, as the catalog names it",
         {"150x100", "600", "300", "1000"},
         Entry::List,
         ru,
         "150x100"},
        // A width × height model keeps the length box's untouched text.
        {"width × height", {"", "600", "300", "1000"}, Entry::WidthHeight, ru, "600х300"},
        {"length", {"", "600", "300", "1000"}, Entry::Length, ru, "1000"},
        {"typed with zeros and a decimal comma",
         {"", "600,0", "0,5", ""},
         Entry::WidthHeight,
         ru,
         "600х" + half},
        {"typed with a decimal point", {"", "", "", "1500.0"}, Entry::Length, en, "1500"},
        {"not a number stays as typed", {"", "6oo", "300", ""}, Entry::WidthHeight, ru, "6ooх300"},
        {"no entry: a listed size first", {"d200", "600", "300", "1000"}, std::nullopt, ru, "d200"},
        {"no entry: then a length", {"", "600", "300", "1000"}, std::nullopt, ru, "1000"},
        {"no entry: then A×B", {"", "600", "300", ""}, std::nullopt, ru, "600х300"},
        {"nothing given", {}, std::nullopt, ru, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sizeWording(c.given, c.entry, c.typedIn), c.wording);
    }
}
