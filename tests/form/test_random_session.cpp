// Long random sessions on the demo catalog: whatever the user clicks, chooses
// or types, no shown number is built from a failed operation.
#include "harness.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

TEST(RandomSession, NeverShowsBrokenNumbers)
{
    fixture::Recording rec;
    const QString demo = QString(VINDRAL_SOURCE_DIR) + "/data";
    vindral::Form f(demo, fixture::recordingEnvironment(rec));
    QString error;
    ASSERT_TRUE(f.startup(&error)) << error.toStdString();
    vindral::Form* form = &f;

    // Everyday values, wrong ones and the extremes of what a number can hold.
    const QStringList texts = {"0",     "-5",  "5",     "12",     "2.5",   "2,5", "abc",
                               "",      "1e3", "1000",  "22",     "17",    "300", "0,001",
                               "99999", " 7 ", "1e160", "1e-150", "1e300", "-0",  "2147483647500"};
    QStringList clickable, boxes, combos;
    for (const vindral::Control& c : form->controls()) {
        using K = vindral::ControlKind;
        if (c.kind == K::Option || c.kind == K::Check || c.kind == K::Command || c.kind == K::Link)
            clickable << c.name;
        else if (c.kind == K::TextBox && !c.readOnly)
            boxes << c.name;
        else if (c.kind == K::Combo)
            combos << c.name;
    }
    const QRegularExpression broken("nan|inf|e\\+|E\\+", QRegularExpression::CaseInsensitiveOption);
    QRandomGenerator rng(20261222);
    int runs = 0;
    for (int step = 0; step < 20000; ++step) {
        const int what = rng.bounded(10);
        if (what < 4) {
            form->click(clickable[rng.bounded(clickable.size())]);
        } else if (what < 7) {
            const QString name = combos[rng.bounded(combos.size())];
            const QStringList items = form->control(name).items;
            if (!items.isEmpty())
                form->choose(name, items[rng.bounded(items.size())]);
            // A user who picks a model usually picks its size next.
            const QStringList sizes = form->control("Cmb_Tprzmr").items;
            if (name == "Cmb_VidVR" && !sizes.isEmpty() && rng.bounded(2) == 0)
                form->choose("Cmb_Tprzmr", sizes[rng.bounded(sizes.size())]);
        } else if (what < 9) {
            form->type(boxes[rng.bounded(boxes.size())], texts[rng.bounded(texts.size())]);
        } else {
            const auto before = vindral::journal::lines(*form).size();
            form->click("Cmd_Start");
            runs += vindral::journal::lines(*form).size() > before ? 1 : 0;
        }
        std::vector<const char*> boxes = fixture::resultBoxes();
        boxes.push_back(vindral::groups::kLossOnlyResult);
        for (const char* box : boxes)
            ASSERT_FALSE(broken.match(form->control(box).text).hasMatch())
                << box << " = " << form->control(box).text.toStdString() << " at step " << step;
    }
    // the session got past the refusals often enough to mean something
    EXPECT_GT(runs, 100);
    for (const QString& line : vindral::journal::lines(*form))
        EXPECT_EQ(line.count('|'), 18) << line.toStdString();
}

} // namespace
