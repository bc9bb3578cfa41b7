#pragma once
// The spaces of a building model (a STEP file of the IFC schemas) as plain
// values: what each space gives for a room, every number in the program's
// units with where it came from. Knows nothing of rooms or the window.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vindral::ifc {

// One number of a space: in m, m², m³ or m³/h; `source` names the quantity or
// property it was read from ("Qto_SpaceBaseQuantities.NetFloorArea, 263,7 FOOT²");
// `problem` says why it could not be used (its unit is unknown).
struct Value {
    std::optional<double> value;
    QString source;
    QString problem;
    bool operator==(const Value&) const = default;
};

struct Space {
    int id = 0;     // its entity's number in the file (#id)
    QString number; // Name
    QString name;   // LongName
    QString storey; // of the building storey it belongs to
    Value area, height, volume;
    Value flow;    // the design (supply) flow
    Value extract; // an extract flow, where the file holds one
    bool operator==(const Space&) const = default;
};

struct Model {
    QString error;     // the file cannot be used; "" when it can
    QString schema;    // as its header names it: "IFC4", "IFC2X3", "IFC4X3_ADD2"
    QStringList units; // the units the file assigns, as shown in the preview
    std::vector<Space> spaces;
    bool operator==(const Model&) const = default;
};

// Whether the bytes are a STEP file of an IFC schema, by their content.
bool looksLikeIfc(const QByteArray& bytes);

// Reads the spaces in this process. The process locale is the same after
// the call as before. `progress` gets 0…100 while the library parses.
Model readSpaces(const QByteArray& bytes, const std::function<void(int)>& progress = {});

// The model as JSON and back, for reading it in a separate process.
QByteArray toJson(const Model& m);
Model fromJson(const QByteArray& json);

} // namespace vindral::ifc
