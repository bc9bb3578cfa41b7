#pragma once
// A window with its project, on a program folder made in the test: the demo
// catalog with the norm file, or fixture records.
#include "../form/common.h"

#include "normcheck/normcheck.h"
#include "project/file.h"
#include "project/session.h"

#include <QFile>
#include <QLocale>

namespace desk {

inline QByteArray sourceFile(const QString& relative)
{
    QFile file(QString(VINDRAL_SOURCE_DIR) + "/" + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return file.readAll();
}

// A number text as the current locale writes it: "." becomes its decimal point.
inline QString loc(QString text)
{
    return text.replace('.', QLocale().decimalPoint());
}

struct Desk {
    fixture::ProgramDir dir;
    fixture::Recording rec;
    std::unique_ptr<vindral::Form> form;
    std::unique_ptr<vindral::project::Session> session;

    // The demo catalog and the norm file.
    Desk()
    {
        dir.writeCatalog(sourceFile("data/A/b"));
        dir.writeFile("norms/normy.txt", sourceFile("data/norms/normy.txt"));
        start();
    }
    explicit Desk(const std::vector<fixture::Record>& records)
    {
        dir.addStandardPictures();
        dir.writeCatalog(records);
        start();
    }
    // The program started again on the same folder (its catalog maybe changed).
    void restart()
    {
        session.reset();
        form.reset();
        rec = fixture::Recording();
        start();
    }
    void start()
    {
        form = std::make_unique<vindral::Form>(dir.path(), fixture::recordingEnvironment(rec));
        QString error;
        ASSERT_TRUE(form->startup(&error)) << error.toStdString();
        session = std::make_unique<vindral::project::Session>(*form);
    }
    vindral::Form& f() { return *form; }
    vindral::project::Session& s() { return *session; }
    const vindral::project::Project& p() const { return session->project(); }
    const vindral::Control& c(const QString& n) const { return form->control(n); }
    void click(const QString& n) { ASSERT_TRUE(form->click(n).ok) << n.toStdString(); }
    void choose(const QString& n, const QString& e)
    {
        ASSERT_TRUE(form->choose(n, e).ok) << n.toStdString() << " " << e.toStdString();
    }
    void type(const QString& n, const QString& t) { ASSERT_TRUE(form->type(n, t).ok); }
    // Type, model and its first size when it has a list.
    void pick(const QString& type, const QString& model)
    {
        choose("Cmb_TipVR", type);
        choose("Cmb_VidVR", model);
        const QStringList sizes = c("Cmb_Tprzmr").items;
        if (c("Frm_Tprzmr").visible && !sizes.isEmpty())
            choose("Cmb_Tprzmr", sizes.first());
    }
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

} // namespace desk
