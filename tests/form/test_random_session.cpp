// Long random sessions on the demo catalog: whatever the user clicks, chooses
// or types, no shown number is built from a failed operation, and every run
// that is not refused journals a complete row.
#include "harness.h"

#include "airrun/airrun.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// Drives a real form on the demo catalog by control name, as a user would, and checks the result
// boxes and the journal after the actions. The first test mixes clicks, choices and typing at
// random; the second walks the catalog by type, model, size, jet form and scheme and randomizes
// only the inputs. In both, a run counts as done when the journal has grown, which tells it from a
// refused one. Fixed generator seeds make a failure repeatable.
TEST(RandomSession, NeverShowsBrokenNumbers)
{
    // Declared before the form and so destroyed after it, since the form's environment records
    // into it.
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
    // Visibility is not looked at, so hidden controls are tried too; that is why the outcome of
    // click, choose and type is ignored in the loop below.
    for (const vindral::Control& c : form->controls()) {
        using K = vindral::ControlKind;
        if (c.kind == K::Option || c.kind == K::Check || c.kind == K::Command || c.kind == K::Link)
            clickable << c.name;
        else if (c.kind == K::TextBox && !c.readOnly)
            boxes << c.name;
        else if (c.kind == K::Combo)
            combos << c.name;
    }
    // Catches failed operations and numbers so large that they are written with a positive
    // exponent: 1e+20 matches, 1e-05 does not.
    const QRegularExpression broken("nan|inf|e\\+|E\\+", QRegularExpression::CaseInsensitiveOption);
    QRandomGenerator rng(20261222);
    int runs = 0;
    for (int step = 0; step < 20000; ++step) {
        // Of ten draws, four click, three choose from a list, two type and one starts a
        // calculation.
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
            // The size list was read after the choice above, so it belongs to the model just
            // picked and not to the one before.
            if (name == "Cmb_VidVR" && !sizes.isEmpty() && rng.bounded(2) == 0)
                form->choose("Cmb_Tprzmr", sizes[rng.bounded(sizes.size())]);
        } else if (what < 9) {
            form->type(boxes[rng.bounded(boxes.size())], texts[rng.bounded(texts.size())]);
        } else {
            const auto before = vindral::journal::lines(*form).size();
            form->click("Cmd_Start");
            runs += vindral::journal::lines(*form).size() > before ? 1 : 0;
        }
        // Hides the outer list of editable boxes until the step ends. The results are checked
        // after every action, not only after a run, because any action may change what is shown.
        std::vector<const char*> boxes = fixture::resultBoxes();
        boxes.push_back(vindral::groups::kLossOnlyResult);
        for (const char* box : boxes)
            ASSERT_FALSE(broken.match(form->control(box).text).hasMatch())
                << box << " = " << form->control(box).text.toStdString() << " at step " << step;
    }
    // the session got past the refusals often enough to mean something
    EXPECT_GT(runs, 100);
    // Eighteen separators make the 19 columns that the next test splits a row into.
    for (const QString& line : vindral::journal::lines(*form))
        EXPECT_EQ(line.count('|'), 18) << line.toStdString();
}

// Every model of the demo catalog, at each of its sizes and shown jet-form
// positions, with each scheme offered there, run with inputs drawn at random
// from sensible and senseless values.
TEST(RandomSession, EveryOfferedSchemeOfTheDemoCatalog)
{
    using vindral::airdist::Scheme;
    fixture::Recording rec;
    const QString demo = QString(VINDRAL_SOURCE_DIR) + "/data";
    vindral::Form form(demo, fixture::recordingEnvironment(rec));
    QString error;
    ASSERT_TRUE(form.startup(&error)) << error.toStdString();

    const QString dp = QLocale().decimalPoint();
    // The values below are written with a point and typed in the locale's notation: 2.5 becomes
    // 2,5 where the decimal sign is a comma.
    auto number = [&](const char* t) { return QString(t).replace('.', dp); };
    // Per input of the panels (a, b, h, h0, hоз, α, L0, tоз, t0).
    const std::vector<QStringList> values = {{"5", "5", "12", "3", "0", "2.5", "1"},
                                             {"5", "5", "8", "3", "0", "-4"},
                                             {"5", "5", "3", "10", "2", "0"},
                                             {"4", "4", "5", "9", "2", "1", "0"},
                                             {"2", "2", "1", "0", "4", "-1"},
                                             {"-20", "-20", "0", "10", "-90", "45"},
                                             {"1000", "1000", "300", "5000", "0"},
                                             {"22", "22", "20", "26"},
                                             {"25", "14", "17", "22", "30", "22.0", "26"}};
    // Typed as they stand, without number(), so 1,5 is a number only in a locale with a decimal
    // comma.
    const QStringList lengths = {"1000", "1000", "500", "3000", "0", "abc", "1,5"};
    const QRegularExpression broken("nan|inf|e\\+|E\\+", QRegularExpression::CaseInsensitiveOption);
    QRandomGenerator rng(20261223);
    std::map<Scheme, int> rows;

    // A failed ASSERT leaves only this lambda, so the walk goes on with the next run; the lambda
    // must return void for ASSERT to compile.
    auto runOnce = [&](Scheme scheme) {
        for (int i = 0; i < vindral::airdist::kInputCount; ++i) {
            const QStringList& v = values[i];
            form.type(vindral::groups::kSchemeInputs[i].group.box,
                      number(v[rng.bounded(v.size())].toUtf8().constData()));
        }
        form.type(vindral::groups::kLength, lengths[rng.bounded(lengths.size())]);
        // Nothing here sets the box back afterwards, so its state carries over into later runs.
        if (rng.bounded(4) == 0)
            form.click("Chk_Iztrm");
        // Cleared after the typing, so that the messages checked below come from the calculation
        // alone.
        rec.messages.clear();
        const auto before = vindral::journal::lines(form).size();
        form.click("Cmd_Start");
        const QStringList journal = vindral::journal::lines(form);
        for (const char* box : fixture::resultBoxes())
            ASSERT_FALSE(broken.match(form.control(box).text).hasMatch())
                << box << " = " << form.control(box).text.toStdString();
        // Checked before the early return, so a scheme that is offered but then answered as not
        // carried out fails even when no row was written.
        for (const auto& m : rec.messages)
            EXPECT_FALSE(m.text.contains("не выполняется")) << m.text.toStdString();
        // No new row means a refusal, which the senseless values are allowed to cause.
        if (journal.size() == before)
            return;
        const QString row = journal.last();
        const QStringList cols = row.split('|');
        // Must stop here on a mismatch, because columns up to index 16 are read next.
        ASSERT_EQ(cols.size(), 19) << row.toStdString();
        EXPECT_EQ(cols[6].trimmed(), vindral::airdist::info(scheme).letter) << row.toStdString();
        // Without a message the run showed its pressure loss and velocity.
        if (rec.messages.empty()) {
            EXPECT_FALSE(cols[15].trimmed().isEmpty()) << row.toStdString();
            EXPECT_FALSE(cols[16].trimmed().isEmpty()) << row.toStdString();
        }
        ++rows[scheme];
    };

    for (const QString& type : form.control("Cmb_TipVR").items) {
        form.choose("Cmb_TipVR", type);
        for (const QString& model : form.control("Cmb_VidVR").items) {
            form.choose("Cmb_VidVR", model);
            QStringList sizes = form.control("Cmb_Tprzmr").items;
            // A model without a size list gets one pass with an empty name, which skips the choice
            // below; an empty list would skip the model altogether.
            if (!form.control("Frm_Tprzmr").visible)
                sizes = {QString()};
            for (const QString& size : sizes) {
                if (!size.isEmpty())
                    form.choose("Cmb_Tprzmr", size);
                for (int p = 0; p < 4; ++p) {
                    const char* jetForm = vindral::groups::kJetFormOptions[p];
                    // Position 0 gets past this test even with the frame hidden, so a model
                    // without jet forms is still run once per size.
                    if (p > 0 &&
                        (!form.control("Frm_RegForm").visible || !form.control(jetForm).visible))
                        continue;
                    if (form.control("Frm_RegForm").visible)
                        form.click(jetForm);
                    if (!form.control("Frm_VbrShm").visible)
                        continue;
                    for (Scheme scheme : vindral::airdist::kSchemes) {
                        const char* option = vindral::groups::schemeOption(scheme);
                        if (!form.control(option).visible)
                            continue;
                        form.click(option);
                        for (int k = 0; k < 12; ++k)
                            runOnce(scheme);
                    }
                }
            }
        }
    }
    // A scheme that never gave a row reads as 0 from the map and fails here, so a scheme the walk
    // did not reach is noticed.
    for (Scheme scheme : vindral::airdist::kSchemes)
        EXPECT_GT(rows[scheme], 30) << vindral::airdist::info(scheme).letter;
    for (const QString& line : vindral::journal::lines(form))
        EXPECT_EQ(line.count('|'), 18) << line.toStdString();
}

} // namespace
