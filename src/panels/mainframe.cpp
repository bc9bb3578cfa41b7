/*
 * Arranges the window by its acoustics and log boxes, and passes an address to the shell only when
 * it is a web address.
 */
#include "panels/mainframe.h"

#include "catalog/rules.h"
#include "form/names.h"

namespace vindral {

void layoutRule(Window& w)
{
    const bool akust = w.control(ctl::Chk_Akust).checked;
    const bool log = w.control(ctl::Chk_Log).checked;
    w.show(ctl::Frm_Akust, akust);
    w.setTop(ctl::LstBx_Log, akust ? 7800 : 5400);
    w.setTop(ctl::Frm_Jrnl, akust ? 9960 : 7560);
    w.setTop(ctl::Frm_Word, akust ? 9960 : 7560);
    // The log adds 3140 with the acoustic frame (8200 to 11340) and 3120 without it.
    w.setWindowHeight(akust ? (log ? 11340 : 8200) : (log ? 8900 : 5780));
}

void openSite(Window& w, const QString& address)
{
    if (isWebAddress(address))
        w.environment().shell.open(address.trimmed());
}

} // namespace vindral
