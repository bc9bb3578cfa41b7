// The control names the code is spelt with are the controls of the desktop
// window's .ui and of the window model, no more and no fewer.
#include "form/controls.h"
#include "form/names.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <set>

namespace {

// Collects the name attribute of the widget elements alone; layouts, spacers and actions are other
// elements and pass by.
std::set<QString> uiWidgets()
{
    QFile file(QString(VINDRAL_SOURCE_DIR) + "/src/desktop/mainwindow.ui");
    // An EXPECT, since an ASSERT returns without a value and cannot stand in a function that
    // returns one.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "mainwindow.ui is missing";
    std::set<QString> names;
    QXmlStreamReader xml(&file);
    // A parse error ends this loop just as the end of the file does, so hasError below tells a
    // full reading from a broken one.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("widget"))
            names.insert(xml.attributes().value("name").toString());
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    names.erase("MainWindow"); // the window itself
    return names;
}

// Lists one direction only, so each comparison calls it twice with the sets swapped.
std::string missing(const std::set<QString>& a, const std::set<QString>& b)
{
    QStringList out;
    for (const QString& n : a)
        if (!b.count(n))
            out << n;
    return out.join(' ').toStdString();
}

} // namespace

TEST(ControlNames, AreTheWidgetsOfTheUiAndTheControlsOfTheModel)
{
    std::set<QString> named;
    // insert reports false for a name already held; the set alone would merge a repeated constant
    // silently.
    for (const char* n : vindral::ctl::kAll)
        EXPECT_TRUE(named.insert(n).second) << "named twice: " << n;
    std::set<QString> model;
    for (const vindral::Control& c : vindral::designControls())
        model.insert(c.name);
    const std::set<QString> ui = uiWidgets();
    EXPECT_GT(ui.size(), 100u);
    EXPECT_EQ(named, ui) << "not in the .ui: " << missing(named, ui)
                         << "; no constant: " << missing(ui, named);
    EXPECT_EQ(named, model) << "not in the model: " << missing(named, model)
                            << "; no constant: " << missing(model, named);
}
