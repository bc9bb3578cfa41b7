#pragma once
// The state of one control of the main window, held without a screen.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vindral {

enum class ControlKind {
    Frame,
    Label,
    Link,
    TextBox,
    Combo,
    Option,
    Check,
    Command,
    Image,
    PictureBox,
    List
};

QString kindName(ControlKind kind);

struct Control {
    QString name;
    ControlKind kind = ControlKind::Label;
    QString parent;  // enclosing frame, "" for the window itself
    QString text;    // text boxes and combo boxes
    QString caption; // frames, labels, links, options, check boxes, buttons
    QString tooltip;
    bool visible = true;            // own visibility, whatever the enclosing frame does
    bool checked = false;           // options and check boxes
    bool readOnly = false;          // text boxes
    bool sorted = false;            // combo boxes
    QStringList items;              // combo and list boxes, in shown order
    int selected = -1;              // list boxes: selected line; combo boxes: chosen entry
    std::optional<QString> picture; // image controls: file relative to the program folder
    std::optional<int> top;         // controls that the layout rule moves, layout units

    bool operator==(const Control&) const = default;
};

// Every control of the window with its design state.
std::vector<Control> designControls();

// The welcome text of TxtBx_Anons.
QString welcomeText();
QString windowCaption();

// Room types of the acoustic frame, in list order.
QStringList roomTypes();

} // namespace vindral

namespace vindral {
// Adds an entry to a sorted list in the place the toolkit's sorted list gives
// it (Russian collation; equal entries keep their order of addition).
void insertSorted(QStringList& items, const QString& entry);
} // namespace vindral
