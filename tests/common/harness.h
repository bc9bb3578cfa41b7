#pragma once
// A window model on a fixture program folder, with recorded messages and
// opened addresses.

#include "fixture.h"
#include "form/environment.h"
#include "form/form.h"
#include "form/groups.h"
#include "form/values.h"
#include "journal/journal.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <memory>

namespace fixture {

using Recording = vindral::Recorder;

// The clock of every test window: reports are dated 1 March 2019, 10:30.
inline vindral::FixedClock& testClock()
{
    static vindral::FixedClock clock(QDateTime(QDate(2019, 3, 1), QTime(10, 30)));
    return clock;
}

// The four result boxes of Frm_rez: ΔP, Vx, Δtx, Xотр.
inline std::vector<const char*> resultBoxes()
{
    std::vector<const char*> boxes;
    for (const vindral::groups::ResultGroup& r : vindral::groups::kResults)
        boxes.push_back(r.group.box);
    return boxes;
}

// Reports of the test windows go to one folder per test program, removed at
// its end.
inline QString testReportDir()
{
    static QTemporaryDir dir;
    return dir.path();
}

inline vindral::Environment recordingEnvironment(Recording& rec,
                                                 const QString& reportDir = testReportDir())
{
    return vindral::Environment{rec, rec, rec, testClock(), reportDir};
}

// The user's way to a calculation, which the outputs' values are held to:
// a window as the program starts it, on the catalog and norm choices of
// `user`, given `in` through its entry points; none when the catalog lacks
// an entry (`why` says which).
inline std::unique_ptr<vindral::Form>
windowGiven(const vindral::Form& user, const vindral::Inputs& in, Recording& rec, QString* why)
{
    std::unique_ptr<vindral::Form> w = vindral::Form::fresh(user, recordingEnvironment(rec));
    w->state().norms = user.state().norms;
    if (!vindral::applyInputs(*w, in, why))
        return nullptr;
    return w;
}

// Journal rows of a test's own, told apart by their first field, and the
// lines the journal shows for them.
inline vindral::JournalAirRow airRowOf(const QString& device)
{
    vindral::JournalAirRow r;
    r.device = device;
    return r;
}
inline vindral::JournalAcousticRow acousticRowOf(const QString& flow)
{
    vindral::JournalAcousticRow r;
    r.flow = flow;
    return r;
}
inline QString shownLine(const vindral::JournalAcousticRow& r)
{
    return vindral::journal::line(vindral::JournalLine::of(r));
}

// The program's own data folder: the demo catalog and its pictures.
inline QString demoProgramDir()
{
    return QStringLiteral(VINDRAL_SOURCE_DIR "/data");
}

// A window model started on the demo data, with recorded messages and the
// tests' clock; reports are not written.
struct DemoWindow {
    Recording rec;
    vindral::FixedClock& clock = testClock();
    vindral::Form form{demoProgramDir(),
                       vindral::Environment{rec, rec, rec, clock, QString(), nullptr}};
    DemoWindow() { EXPECT_TRUE(form.startup(nullptr)); }
};

class Window {
public:
    explicit Window(const std::vector<Record>& records, bool pictures = true)
    {
        if (pictures)
            dir.addStandardPictures();
        dir.writeCatalog(records);
        start();
    }
    // With more files in the program folder (path relative to it, content),
    // and the remembered choices kept in `store` (nullptr: none kept).
    Window(const std::vector<Record>& records, const std::map<QString, QByteArray>& files,
           vindral::SettingsStore* store)
        : settings(store)
    {
        dir.addStandardPictures();
        dir.writeCatalog(records);
        for (const auto& [path, bytes] : files)
            dir.writeFile(path, bytes);
        start();
    }
    // The program run again on the same folder and remembered choices.
    void restart()
    {
        form.reset();
        rec = Recording();
        start();
    }
    vindral::Form& f() { return *form; }
    vindral::SelectionState& sel() { return form->state().selection; }
    vindral::JournalFlags& flags() { return form->state().journal; }
    QStringList journal() const { return vindral::journal::lines(*form); }
    const vindral::Control& c(const QString& name) const { return form->control(name); }
    QString text(const QString& name) const { return form->control(name).text; }
    bool visible(const QString& name) const { return form->control(name).visible; }
    bool checked(const QString& name) const { return form->control(name).checked; }

    void click(const QString& n) { ASSERT_TRUE(form->click(n).ok) << n.toStdString(); }
    void choose(const QString& n, const QString& e)
    {
        ASSERT_TRUE(form->choose(n, e).ok) << n.toStdString() << " " << e.toStdString();
    }
    void type(const QString& n, const QString& t)
    {
        ASSERT_TRUE(form->type(n, t).ok) << n.toStdString();
    }
    // Type, then model.
    void pick(const QString& type, const QString& model)
    {
        choose("Cmb_TipVR", type);
        choose("Cmb_VidVR", model);
    }
    // Type, model and, for a list model, its first size: ready for "Считай!".
    void pickSized(const QString& type, const QString& model)
    {
        pick(type, model);
        const QStringList sizes = form->control("Cmb_Tprzmr").items;
        if (form->control("Frm_Tprzmr").visible && !sizes.isEmpty())
            choose("Cmb_Tprzmr", sizes.first());
    }

    ProgramDir dir;
    Recording rec;
    vindral::SettingsStore* settings = nullptr;
    std::unique_ptr<vindral::Form> form;
    bool started = false;
    QString startError;

private:
    void start()
    {
        vindral::Environment env = recordingEnvironment(rec);
        env.settings = settings;
        form = std::make_unique<vindral::Form>(dir.path(), env);
        QString error;
        started = form->startup(&error);
        startError = error;
    }
};

} // namespace fixture
