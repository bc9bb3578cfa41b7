#pragma once

#include "form/form.h"

#include <QJsonArray>
#include <QString>

namespace vindral::cli {

// Message boxes are answered at once and recorded; addresses are recorded,
// not opened.
class Recorder : public Dialogs, public Shell {
public:
    void message(const QString& title, const QString& text) override;
    void open(const QString& address) override;
    QJsonArray takeMessages();
    QJsonArray takeOpened();

private:
    QJsonArray messages_, opened_;
};

// The window's state as one JSON object on one line.
QString stateJson(const Form& form, Recorder& rec);

// `vindral-cli check`: catalog summary and problems; the exit status.
int checkCatalog(const QString& programDir);

} // namespace vindral::cli
