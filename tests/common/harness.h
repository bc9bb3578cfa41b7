#pragma once
// A window model on a fixture program folder, with recorded messages and
// opened addresses.

#include "fixture.h"
#include "form/form.h"

#include <gtest/gtest.h>

#include <memory>

namespace fixture {

struct Message {
    QString title, text;
};

class Recording : public vindral::Dialogs, public vindral::Shell {
public:
    void message(const QString& title, const QString& text) override
    {
        messages.push_back({title, text});
    }
    void open(const QString& address) override { opened.push_back(address); }
    std::vector<Message> messages;
    std::vector<QString> opened;
};

class Window {
public:
    explicit Window(const std::vector<Record>& records, bool pictures = true)
    {
        if (pictures)
            dir.addStandardPictures();
        dir.writeCatalog(records);
        form = std::make_unique<vindral::Form>(dir.path(), rec, rec);
        QString error;
        started = form->startup(&error);
        startError = error;
    }
    vindral::Form& f() { return *form; }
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
    std::unique_ptr<vindral::Form> form;
    bool started = false;
    QString startError;
};

} // namespace fixture
