/*
 * Reads the rooms of an IFC file: number, name, storey, sizes and air flows, converted to the
 * program's units. readSpaces() checks the text, has the ifcpp reader parse it, collects the
 * project's units and builds a Space from each IfcSpace. For a room, collect() gathers the numbers
 * of its quantity and property sets into a map, firstOf() picks from it by order of preference,
 * and valueOf() converts the pick and notes its source or problem. Failures are reported as text
 * in the model or in the single value. toJson() and fromJson() carry the model through bytes and
 * must agree on keys.
 */
#include "ifc/spaces.h"

#include <ifcpp/IFC4/include/IfcAreaMeasure.h>
#include <ifcpp/IFC4/include/IfcBuildingStorey.h>
#include <ifcpp/IFC4/include/IfcConversionBasedUnit.h>
#include <ifcpp/IFC4/include/IfcCountMeasure.h>
#include <ifcpp/IFC4/include/IfcDerivedUnit.h>
#include <ifcpp/IFC4/include/IfcDerivedUnitElement.h>
#include <ifcpp/IFC4/include/IfcDerivedUnitEnum.h>
#include <ifcpp/IFC4/include/IfcElementQuantity.h>
#include <ifcpp/IFC4/include/IfcIdentifier.h>
#include <ifcpp/IFC4/include/IfcInteger.h>
#include <ifcpp/IFC4/include/IfcLabel.h>
#include <ifcpp/IFC4/include/IfcLengthMeasure.h>
#include <ifcpp/IFC4/include/IfcMeasureWithUnit.h>
#include <ifcpp/IFC4/include/IfcNumericMeasure.h>
#include <ifcpp/IFC4/include/IfcPositiveLengthMeasure.h>
#include <ifcpp/IFC4/include/IfcProject.h>
#include <ifcpp/IFC4/include/IfcPropertySet.h>
#include <ifcpp/IFC4/include/IfcPropertySingleValue.h>
#include <ifcpp/IFC4/include/IfcQuantityArea.h>
#include <ifcpp/IFC4/include/IfcQuantityLength.h>
#include <ifcpp/IFC4/include/IfcQuantityVolume.h>
#include <ifcpp/IFC4/include/IfcReal.h>
#include <ifcpp/IFC4/include/IfcRelAggregates.h>
#include <ifcpp/IFC4/include/IfcRelDefinesByProperties.h>
#include <ifcpp/IFC4/include/IfcSIPrefix.h>
#include <ifcpp/IFC4/include/IfcSIUnit.h>
#include <ifcpp/IFC4/include/IfcSIUnitName.h>
#include <ifcpp/IFC4/include/IfcSpace.h>
#include <ifcpp/IFC4/include/IfcUnitAssignment.h>
#include <ifcpp/IFC4/include/IfcUnitEnum.h>
#include <ifcpp/IFC4/include/IfcVolumeMeasure.h>
#include <ifcpp/IFC4/include/IfcVolumetricFlowRateMeasure.h>
#include <ifcpp/model/BuildingModel.h>
#include <ifcpp/reader/ReaderSTEP.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <QStringDecoder>
#include <clocale>

#include <cmath>
#include <locale>
#include <map>
#include <string>

namespace vindral::ifc {

namespace {

// The reader gives each byte of a string without an encoding escape as one
// character, a byte above 127 sign-extended; modelling programs often write
// UTF-8 there, against the standard. Such bytes that form valid UTF-8 are
// read as UTF-8, others as the Latin-1 the standard means.
QString text(const std::wstring& w)
{
    // Only a sign-extended byte is negative here, so a string without one needs no guessing and is
    // taken as it is.
    bool raw = false;
    for (const wchar_t c : w)
        raw = raw || (c < 0 && c >= -128);
    if (!raw)
        return QString::fromStdWString(w).trimmed();
    QByteArray bytes;
    QString latin;
    bool bytesOnly = true;
    for (const wchar_t c : w) {
        // Undoes the sign extension: -61 and -87 become 195 and 169, the bytes C3 A9, which decode
        // as "é". A lone -23 becomes 233 (E9), which is not valid UTF-8 and ends as the Latin-1
        // "é".
        const int b = c < 0 && c >= -128 ? c + 256 : int(c);
        // A character above 0xFF cannot have come from a single byte. It would be cut short in
        // `bytes`, so one such character rules out the UTF-8 reading.
        bytesOnly = bytesOnly && b >= 0 && b <= 0xFF;
        bytes.append(char(b));
        latin += b >= 0 && b <= 0xFFFF ? QChar(b) : QChar::ReplacementCharacter;
    }
    if (bytesOnly) {
        // Stateless makes a sequence cut off at the end an error instead of input awaiting more.
        // Storing the result as a QString runs the conversion, which must happen before hasError()
        // is asked.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8.decode(bytes);
        if (!utf8.hasError())
            return decoded.trimmed();
    }
    return latin.trimmed();
}

// Label attributes may be absent in the file; a null one reads as an empty string, which callers
// test with isEmpty().
template <class T> QString labelOf(const shared_ptr<T>& l)
{
    return l ? text(l->m_value) : QString();
}

// The kinds of number a space gives, each with the program's unit.
enum class Kind { Length, Area, Volume, Flow, Time };

const char* programUnit(Kind k)
{
    switch (k) {
    case Kind::Length:
        return "м";
    case Kind::Area:
        return "м²";
    case Kind::Volume:
        return "м³";
    case Kind::Flow:
        return "м³/ч";
    case Kind::Time:
        return "с";
    }
    return "";
}

// A unit of the file: its factor to the SI unit of its kind (m, m², m³,
// m³/s, s), or none when the program cannot tell it.
struct Unit {
    // Empty means the unit is unknown, which valueOf() turns into a problem text. It must not be
    // replaced by 1, or a number in a foreign unit would pass as SI.
    std::optional<double> si;
    QString name;
};

// No prefix means a factor of 1. The factor is for the plain unit; namedUnit() raises it to the
// power for areas and volumes.
double prefixFactor(const shared_ptr<IfcSIPrefix>& p)
{
    if (!p)
        return 1;
    switch (p->m_enum) {
    case IfcSIPrefix::ENUM_EXA:
        return 1e18;
    case IfcSIPrefix::ENUM_PETA:
        return 1e15;
    case IfcSIPrefix::ENUM_TERA:
        return 1e12;
    case IfcSIPrefix::ENUM_GIGA:
        return 1e9;
    case IfcSIPrefix::ENUM_MEGA:
        return 1e6;
    case IfcSIPrefix::ENUM_KILO:
        return 1e3;
    case IfcSIPrefix::ENUM_HECTO:
        return 1e2;
    case IfcSIPrefix::ENUM_DECA:
        return 1e1;
    case IfcSIPrefix::ENUM_DECI:
        return 1e-1;
    case IfcSIPrefix::ENUM_CENTI:
        return 1e-2;
    case IfcSIPrefix::ENUM_MILLI:
        return 1e-3;
    case IfcSIPrefix::ENUM_MICRO:
        return 1e-6;
    case IfcSIPrefix::ENUM_NANO:
        return 1e-9;
    case IfcSIPrefix::ENUM_PICO:
        return 1e-12;
    case IfcSIPrefix::ENUM_FEMTO:
        return 1e-15;
    case IfcSIPrefix::ENUM_ATTO:
        return 1e-18;
    }
    return 1;
}

QString prefixName(const shared_ptr<IfcSIPrefix>& p)
{
    // Indexed by the enum's number, so the names must stay in the order of the library's
    // enumerators. The range check covers values outside the table.
    static const char* names[] = {"EXA",   "PETA", "TERA",  "GIGA",  "MEGA",  "KILO",
                                  "HECTO", "DECA", "DECI",  "CENTI", "MILLI", "MICRO",
                                  "NANO",  "PICO", "FEMTO", "ATTO"};
    if (!p || int(p->m_enum) < 0 || int(p->m_enum) >= 16)
        return {};
    return QString(names[int(p->m_enum)]) + ' ';
}

// Units that exporters write as conversion-based ones, by name, for a file
// that gives no usable conversion factor.
std::optional<double> knownConversion(Kind k, const QString& name)
{
    // Case, spaces and underscores are removed before comparing, so "Square_Foot" and "SQUARE
    // FOOT" both become "squarefoot". Names added to the lists must be written in that reduced
    // form.
    QString n = name.toLower().simplified();
    n.remove(QRegularExpression(QStringLiteral("[\\s_]")));
    const auto in = [&n](std::initializer_list<const char*> names) {
        for (const char* s : names)
            if (n == QLatin1String(s))
                return true;
        return false;
    };
    // The factors lead to SI, with flows in m³/s: one cubic foot per minute is 0.028316846592 /
    // 60, about 0.000472. The name is compared only within the wanted kind, so "hour" gives
    // nothing for a length.
    switch (k) {
    case Kind::Length:
        if (in({"foot", "feet", "ft"}))
            return 0.3048;
        if (in({"inch", "inches", "in"}))
            return 0.0254;
        return std::nullopt;
    case Kind::Area:
        if (in({"squarefoot", "squarefeet", "sqft", "ft2"}))
            return 0.09290304;
        return std::nullopt;
    case Kind::Volume:
        if (in({"cubicfoot", "cubicfeet", "ft3"}))
            return 0.028316846592;
        if (in({"litre", "liter", "l"}))
            return 0.001;
        return std::nullopt;
    case Kind::Flow:
        if (in({"cubicfeetperminute", "cubicfootperminute", "cfm", "ft3/min"}))
            return 0.028316846592 / 60;
        if (in({"litrepersecond", "literpersecond", "l/s"}))
            return 0.001;
        if (in({"cubicmetreperhour", "cubicmeterperhour", "m3/h"}))
            return 1.0 / 3600;
        return std::nullopt;
    case Kind::Time:
        if (in({"hour", "hours", "h"}))
            return 3600;
        if (in({"minute", "minutes", "min"}))
            return 60;
        return std::nullopt;
    }
    return std::nullopt;
}

// Reads the number out of the measure types listed here. Null, a type not listed and an infinite
// or NaN number give nullopt, which callers treat as no value.
std::optional<double> numberOf(const shared_ptr<BuildingObject>& v)
{
    if (!v)
        return std::nullopt;
    double d;
    if (auto x = dynamic_pointer_cast<IfcVolumetricFlowRateMeasure>(v))
        d = x->m_value;
    else if (auto x = dynamic_pointer_cast<IfcAreaMeasure>(v))
        d = x->m_value;
    else if (auto x = dynamic_pointer_cast<IfcVolumeMeasure>(v))
        d = x->m_value;
    else if (auto x = dynamic_pointer_cast<IfcPositiveLengthMeasure>(v))
        d = x->m_value;
    else if (auto x = dynamic_pointer_cast<IfcLengthMeasure>(v))
        d = x->m_value;
    else if (auto x = dynamic_pointer_cast<IfcReal>(v))
        d = x->m_value;
    else if (auto x = dynamic_pointer_cast<IfcNumericMeasure>(v))
        d = x->m_value;
    else if (auto x = dynamic_pointer_cast<IfcInteger>(v))
        d = double(x->m_value);
    else if (auto x = dynamic_pointer_cast<IfcCountMeasure>(v))
        d = double(x->m_value);
    else
        return std::nullopt;
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

// The dimension of a unit as powers of length and time.
struct Dimension {
    int length = 0, time = 0;
    bool known = true;
};

// Lets unitOf() tell whether the parts of a derived unit add up to the wanted kind; a flow is
// length³ · time⁻¹, hence {3, -1}.
Dimension dimensionOf(Kind k)
{
    switch (k) {
    case Kind::Length:
        return {1, 0};
    case Kind::Area:
        return {2, 0};
    case Kind::Volume:
        return {3, 0};
    case Kind::Flow:
        return {3, -1};
    case Kind::Time:
        return {0, 1};
    }
    return {};
}

// Volume flow is missing on purpose of the mapping: it comes as a derived unit, which unitsOf()
// recognises by its own enum. Other unit types give nullopt and are passed over there.
std::optional<Kind> kindOfUnitType(const shared_ptr<IfcUnitEnum>& t)
{
    if (!t)
        return std::nullopt;
    switch (t->m_enum) {
    case IfcUnitEnum::ENUM_LENGTHUNIT:
        return Kind::Length;
    case IfcUnitEnum::ENUM_AREAUNIT:
        return Kind::Area;
    case IfcUnitEnum::ENUM_VOLUMEUNIT:
        return Kind::Volume;
    case IfcUnitEnum::ENUM_TIMEUNIT:
        return Kind::Time;
    default:
        return std::nullopt;
    }
}

// Declared ahead because namedUnit() and unitOf() call each other: a conversion-based unit rests
// on another unit. `depth` counts the steps and ends the recursion.
Unit unitOf(Kind k, const shared_ptr<BuildingObject>& u, int depth);

// A named unit: an SI unit with its prefix, or a conversion-based one.
Unit namedUnit(Kind k, const shared_ptr<IfcNamedUnit>& u, int depth)
{
    if (auto si = dynamic_pointer_cast<IfcSIUnit>(u)) {
        if (!si->m_Name)
            return {std::nullopt, "SI"};
        const double p = prefixFactor(si->m_Prefix);
        const QString prefix = prefixName(si->m_Prefix);
        // The name must fit the wanted kind; a metre given for an area falls through to the
        // unknown unit below.
        switch (si->m_Name->m_enum) {
        case IfcSIUnitName::ENUM_METRE:
            if (k == Kind::Length)
                return {p, prefix + "METRE"};
            break;
        case IfcSIUnitName::ENUM_SQUARE_METRE:
            // The prefix belongs to the metre, so it is squared here and cubed for volumes: MILLI
            // SQUARE_METRE is (1e-3)² = 1e-6 m², not 1e-3.
            if (k == Kind::Area)
                return {p * p, prefix + "SQUARE_METRE"};
            break;
        case IfcSIUnitName::ENUM_CUBIC_METRE:
            if (k == Kind::Volume)
                return {p * p * p, prefix + "CUBIC_METRE"};
            break;
        case IfcSIUnitName::ENUM_SECOND:
            if (k == Kind::Time)
                return {p, prefix + "SECOND"};
            break;
        default:
            break;
        }
        return {std::nullopt, prefix + "SI"};
    }
    if (auto c = dynamic_pointer_cast<IfcConversionBasedUnit>(u)) {
        const QString name = labelOf(c->m_Name);
        // The file's own factor is preferred to the known names. A foot given as 304.8 MILLI METRE
        // yields 304.8 × 1e-3 = 0.3048. If the number is missing or not positive, or the base unit
        // is unknown, the name decides.
        if (c->m_ConversionFactor) {
            const auto v = numberOf(c->m_ConversionFactor->m_ValueComponent);
            const Unit base = unitOf(k, c->m_ConversionFactor->m_UnitComponent, depth + 1);
            if (v && base.si && *v > 0)
                return {*v * *base.si, name};
        }
        return {knownConversion(k, name), name};
    }
    return {std::nullopt, "?"};
}

// Any unit of kind `k`: named, or derived from others (a flow as m³ per hour).
Unit unitOf(Kind k, const shared_ptr<BuildingObject>& u, int depth)
{
    // The limit on depth stops units that refer to one another in a circle; a null unit ends here
    // as well.
    if (!u || depth > 8)
        return {std::nullopt, "?"};
    if (auto n = dynamic_pointer_cast<IfcNamedUnit>(u))
        return namedUnit(k, n, depth);
    // Multiplies the parts' factors and adds up their dimensions. For m³ per hour that is 1¹ ×
    // 3600⁻¹, about 0.000278, with length 3 and time -1, which matches a flow.
    if (auto d = dynamic_pointer_cast<IfcDerivedUnit>(u)) {
        const QString user = labelOf(d->m_UserDefinedType);
        double si = 1;
        Dimension sum;
        QStringList parts;
        // A unit with no elements is not usable. After a bad element the loop goes on, so that the
        // name still lists the readable parts.
        bool ok = !d->m_Elements.empty();
        for (const auto& e : d->m_Elements) {
            if (!e || !e->m_Unit) {
                ok = false;
                continue;
            }
            // Each part is read by its own kind, not by `k`, which is the kind of the whole.
            const std::optional<Kind> ek = kindOfUnitType(e->m_Unit->m_UnitType);
            const Unit eu = ek ? namedUnit(*ek, e->m_Unit, depth + 1) : Unit{};
            parts << QString("%1^%2").arg(eu.name.isEmpty() ? "?" : eu.name).arg(e->m_Exponent);
            if (!ek || !eu.si || std::abs(e->m_Exponent) > 4) {
                ok = false;
                continue;
            }
            const Dimension ed = dimensionOf(*ek);
            sum.length += ed.length * e->m_Exponent;
            sum.time += ed.time * e->m_Exponent;
            si *= std::pow(*eu.si, e->m_Exponent);
        }
        const Dimension want = dimensionOf(k);
        const QString name = user.isEmpty() ? parts.join(" · ") : user;
        // When the parts do not make up the wanted kind, the user-defined name is the last resort.
        // Writing !(si > 0) also catches a NaN and a product that has sunk to zero.
        if (!ok || sum.length != want.length || sum.time != want.time || !(si > 0))
            return {knownConversion(k, user), name};
        return {si, name};
    }
    return {std::nullopt, "?"};
}

// The units the project assigns, by kind; a kind not assigned is SI.
struct Units {
    std::map<Kind, Unit> byKind;
    Unit of(Kind k) const
    {
        const auto i = byKind.find(k);
        if (i != byKind.end())
            return i->second;
        // Indexed by Kind, so this list must follow the order of the enum. The note in the name
        // tells the reader that SI was assumed and not read from the file.
        static const char* si[] = {"METRE", "SQUARE_METRE", "CUBIC_METRE", "CUBIC_METRE/SECOND",
                                   "SECOND"};
        return {1.0, QString(si[int(k)]) + " (не задана в файле)"};
    }
};

Units unitsOf(const shared_ptr<IfcProject>& project)
{
    Units out;
    if (!project || !project->m_UnitsInContext)
        return out;
    for (const auto& u : project->m_UnitsInContext->m_Units) {
        if (auto n = dynamic_pointer_cast<IfcNamedUnit>(u)) {
            // The first unit of a kind wins. One that cannot be read is stored too, without a
            // factor; skipping it would make of() fall back to SI and give wrong numbers without a
            // word.
            if (const auto k = kindOfUnitType(n->m_UnitType); k && !out.byKind.count(*k))
                out.byKind[*k] = namedUnit(*k, n, 0);
        } else if (auto d = dynamic_pointer_cast<IfcDerivedUnit>(u)) {
            if (d->m_UnitType &&
                d->m_UnitType->m_enum == IfcDerivedUnitEnum::ENUM_VOLUMETRICFLOWRATEUNIT &&
                !out.byKind.count(Kind::Flow))
                out.byKind[Kind::Flow] = unitOf(Kind::Flow, d, 0);
        }
    }
    return out;
}

// Uses the C locale, so the decimal sign is a point wherever the program runs, and ten significant
// digits, which hide rounding noise: 24.500000000000004 is shown as 24.5.
QString shownNumber(double v)
{
    return QLocale::c().toString(v, 'g', 10);
}

// A number read in `unit` as a value in the program's unit, with its source.
Value valueOf(Kind k, double v, const Unit& unit, const QString& where)
{
    Value out;
    // The source is written before the checks, so a value with a problem still tells what the file
    // contained, in the file's own unit.
    out.source = QString("%1 = %2 %3").arg(where, shownNumber(v), unit.name);
    if (!unit.si) {
        out.problem = QString("%1: единица «%2» неизвестна").arg(where, unit.name);
        return out;
    }
    double x = v * *unit.si;
    // Flow factors lead to m³/s while the program counts in m³/h: 50 l/s is 50 × 0.001 = 0.05
    // m³/s, times 3600 = 180 m³/h.
    if (k == Kind::Flow)
        x *= 3600;
    if (!std::isfinite(x)) {
        out.problem = where + ": число вне диапазона";
        return out;
    }
    out.value = x;
    return out;
}

// What a space's property and quantity sets give, by "Set.Name".
struct Found {
    double number;
    shared_ptr<BuildingObject> unit; // the value's own unit, if it names one
};

using Sets = std::map<QString, Found>;

// Lower case makes lookups ignore case, so "CoolingDesignAirFlow" and "CoolingDesignAirflow" give
// the same name part. The dot also matters to firstOf(), which matches on it.
QString setKey(const QString& set, const QString& name)
{
    return set.toLower() + '.' + name.toLower();
}

// Fills two maps under the same keys: the numbers, and the names as the file spells them.
// firstOf() looks up the second with at(), so an entry must go into both. When a key repeats, the
// first number met stays.
void collect(const shared_ptr<IfcSpace>& space, Sets& sets, std::map<QString, QString>& shownSet)
{
    // The inverse links are weak pointers; one whose relation no longer exists is skipped.
    for (const auto& weak : space->m_IsDefinedBy_inverse) {
        const auto rel = weak.lock();
        if (!rel)
            continue;
        const auto def = rel->m_RelatingPropertyDefinition;
        if (auto q = dynamic_pointer_cast<IfcElementQuantity>(def)) {
            const QString set = labelOf(q->m_Name);
            for (const auto& item : q->m_Quantities) {
                if (!item)
                    continue;
                const QString name = labelOf(item->m_Name);
                // Stays empty for quantities other than area, length and volume, which are then
                // left out.
                std::optional<double> v;
                shared_ptr<BuildingObject> unit;
                if (auto a = dynamic_pointer_cast<IfcQuantityArea>(item)) {
                    v = numberOf(a->m_AreaValue);
                    unit = a->m_Unit;
                } else if (auto l = dynamic_pointer_cast<IfcQuantityLength>(item)) {
                    v = numberOf(l->m_LengthValue);
                    unit = l->m_Unit;
                } else if (auto vol = dynamic_pointer_cast<IfcQuantityVolume>(item)) {
                    v = numberOf(vol->m_VolumeValue);
                    unit = vol->m_Unit;
                }
                if (v && !sets.count(setKey(set, name))) {
                    sets[setKey(set, name)] = {*v, unit};
                    shownSet[setKey(set, name)] = set + '.' + name;
                }
            }
        } else if (auto p = dynamic_pointer_cast<IfcPropertySet>(def)) {
            const QString set = labelOf(p->m_Name);
            for (const auto& item : p->m_HasProperties) {
                // Other property types, such as lists or ranges, fail this cast and are skipped.
                auto sv = dynamic_pointer_cast<IfcPropertySingleValue>(item);
                if (!sv)
                    continue;
                const QString name = labelOf(sv->m_Name);
                const auto v = numberOf(sv->m_NominalValue);
                if (v && !sets.count(setKey(set, name))) {
                    sets[setKey(set, name)] = {*v, sv->m_Unit};
                    shownSet[setKey(set, name)] = set + '.' + name;
                }
            }
        }
    }
}

struct Candidate {
    const char* set; // "" for any set
    const char* name;
};

// Tries the candidates in order of preference and converts the first one present. It does not go
// on when that one has an unknown unit: the problem is returned, so that a less preferred number
// does not quietly take its place. An empty Value means that nothing was found.
Value firstOf(Kind k, std::initializer_list<Candidate> order, const Sets& sets,
              const std::map<QString, QString>& shown, const Units& units)
{
    for (const Candidate& c : order) {
        for (const auto& [key, found] : sets) {
            // For an empty set name this is ".supplyairflow", matched at the end of the key. The
            // leading dot keeps "x.designsupplyairflow" from matching. If several sets have the
            // name, the first key in the map's order wins.
            const QString want = setKey(c.set, c.name);
            const bool match = *c.set ? key == want : key.endsWith(want);
            if (!match)
                continue;
            // A unit named by the value itself takes precedence over the one the project assigns.
            const Unit unit = found.unit ? unitOf(k, found.unit, 0) : units.of(k);
            return valueOf(k, found.number, unit, shown.at(key));
        }
    }
    return {};
}

QString storeyOf(const shared_ptr<IfcSpace>& space)
{
    // Up the aggregation (a space may be part of another), never round a loop.
    shared_ptr<IfcObjectDefinition> at = space;
    // Sixteen steps bound the climb in case the file's aggregation runs in a circle. It also ends
    // when a parent is missing, and the storey is then empty.
    for (int depth = 0; at && depth < 16; ++depth) {
        shared_ptr<IfcObjectDefinition> up;
        for (const auto& weak : at->m_Decomposes_inverse)
            if (const auto rel = weak.lock(); rel && rel->m_RelatingObject) {
                up = rel->m_RelatingObject;
                break;
            }
        // Casting a null parent gives null, so a top object passes through here and ends the loop
        // by its null `at`.
        if (auto storey = dynamic_pointer_cast<IfcBuildingStorey>(up)) {
            const QString name = labelOf(storey->m_Name);
            return name.isEmpty() ? labelOf(storey->m_LongName) : name;
        }
        at = up;
    }
    return {};
}

Space spaceOf(const shared_ptr<IfcSpace>& s, const Units& units)
{
    Space out;
    // IFC keeps a room's number in Name and its descriptive name in LongName.
    out.number = labelOf(s->m_Name);
    out.name = labelOf(s->m_LongName);
    out.storey = storeyOf(s);
    Sets sets;
    std::map<QString, QString> shown;
    collect(s, sets, shown);
    // Runs through the names first and the two set names within them, so a net area from either
    // set comes before a gross one. A value with a problem also ends the search, like in
    // firstOf().
    const auto qto = [&](Kind k, std::initializer_list<const char*> names) {
        for (const char* n : names)
            for (const char* set : {"Qto_SpaceBaseQuantities", "BaseQuantities"})
                if (Value v = firstOf(k, {{set, n}}, sets, shown, units);
                    v.value || !v.problem.isEmpty())
                    return v;
        return Value{};
    };
    out.area = qto(Kind::Area, {"NetFloorArea", "GrossFloorArea"});
    out.height = qto(Kind::Length, {"Height", "FinishCeilingHeight"});
    out.volume = qto(Kind::Volume, {"NetVolume", "GrossVolume"});
    // Computed only when the file gives no volume at all; a volume with an unknown unit keeps its
    // problem. Both factors are already in the program's units: 20 m² × 3 m = 60 m³.
    if (!out.volume.value && out.volume.problem.isEmpty() && out.area.value && out.height.value) {
        out.volume.value = *out.area.value * *out.height.value;
        out.volume.source = "площадь × высота";
    }
    // A supply flow given on its own comes first, then the design flows.
    out.flow = firstOf(Kind::Flow,
                       {{"", "SupplyAirFlow"},
                        {"", "DesignSupplyAirFlow"},
                        {"Pset_SpaceAirHandlingDimensioning", "DesignAirFlow"},
                        {"Pset_SpaceAirHandlingDimensioning", "CoolingDesignAirFlow"},
                        {"Pset_SpaceThermalDesign", "CoolingDesignAirflow"},
                        {"Pset_SpaceAirHandlingDimensioning", "HeatingDesignAirFlow"},
                        {"Pset_SpaceThermalDesign", "HeatingDesignAirflow"}},
                       sets, shown, units);
    // These names are accepted from any set. The general design flows used for the supply are not
    // repeated here.
    out.extract = firstOf(Kind::Flow,
                          {{"", "ExhaustAirFlow"},
                           {"", "ExtractAirFlow"},
                           {"", "DesignExhaustAirFlow"},
                           {"", "DesignExtractAirFlow"}},
                          sets, shown, units);
    return out;
}

// The schema the header names, upper case; "" when there is none.
QString schemaOf(const QByteArray& bytes)
{
    // Looks only at the first 64 KiB, so a large file is not searched to its end. If the header
    // lists several schemas, the first is taken.
    const QByteArray head = bytes.left(64 * 1024).toUpper();
    static const QRegularExpression re(QStringLiteral("FILE_SCHEMA\\s*\\(\\s*\\(\\s*'([^']*)'"));
    const auto m = re.match(QString::fromLatin1(head));
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

std::string upperHead(const std::string& content)
{
    std::string head = content.substr(0, 64 * 1024);
    // Changes ASCII letters only and so keeps the length: a position found in this copy is valid
    // in the original text, where readSpaces() makes its replacement.
    for (char& c : head)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return head;
}

bool knownSchema(const QString& s)
{
    // The prefixes admit variants such as IFC4_ADD2 and IFC4X3_ADD2, while IFC2X3 must match
    // exactly. The names must be in upper case, as schemaOf() returns them.
    return s == "IFC2X3" || s == "IFC4" || s.startsWith("IFC4X3") || s.startsWith("IFC4_");
}

// The C library's and the C++ global locale as they were, put back when it goes.
class LocaleKept {
public:
    // setlocale() returns a pointer to storage that a later call may overwrite, so the name is
    // copied into a string before the locale is changed.
    LocaleKept()
        : c_(std::setlocale(LC_ALL, nullptr) ? std::setlocale(LC_ALL, nullptr) : "C"),
          cpp_(std::locale())
    {
        // The "C" locale makes the C library's number functions expect a decimal point. The
        // setting holds for the whole process, not just for this object's user.
        std::setlocale(LC_ALL, "C");
    }
    ~LocaleKept()
    {
        // The C++ locale goes back first, because setting a named global locale also sets the C
        // library's. The C locale, put back last, ends up as it was saved.
        std::locale::global(cpp_);
        std::setlocale(LC_ALL, c_.c_str());
    }

private:
    std::string c_;
    std::locale cpp_;
};

struct Callback {
    std::function<void(int)> progress;
    // Static, because the reader takes a plain function and a pointer; `self` is the Callback
    // given to it and must live as long as the reading.
    static void onMessage(void* self, shared_ptr<StatusCallback::Message> m)
    {
        auto* cb = static_cast<Callback*>(self);
        // Turns a fraction into whole percent, rounding down: 0.5 gives 50, 0.999 gives 99.
        // Negative progress values are not passed on, and a value above 1 counts as 100.
        if (cb && cb->progress && m && m->m_progress_value >= 0)
            cb->progress(int(std::clamp(m->m_progress_value, 0.0, 1.0) * 100));
    }
};

} // namespace

bool looksLikeIfc(const QByteArray& bytes)
{
    QByteArray head = bytes.left(4096);
    // The UTF-8 byte order mark is not white space, so trimmed() would leave it and the comparison
    // with the ISO header would fail.
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    head = head.trimmed();
    return head.startsWith("ISO-10303-21;") && schemaOf(bytes).startsWith("IFC");
}

// The cheap checks on the text come before the costly parse. A failure, including an exception
// from the reader, comes back in Model::error, and then there are no spaces.
Model readSpaces(const QByteArray& bytes, const std::function<void(int)>& progress)
{
    Model m;
    if (!looksLikeIfc(bytes)) {
        m.error = "это не файл IFC (нет заголовка ISO-10303-21 со схемой IFC)";
        return m;
    }
    m.schema = schemaOf(bytes);
    if (!knownSchema(m.schema)) {
        m.error =
            QString("схема «%1» не поддерживается (читаются IFC2X3, IFC4, IFC4X3)").arg(m.schema);
        return m;
    }
    // A file cut off in copying can still have a good header, so its closing mark is looked for
    // before the reader sees it.
    if (!bytes.contains("END-ISO-10303-21")) {
        m.error = "файл оборван: нет его конца (END-ISO-10303-21)";
        return m;
    }
    auto model = std::make_shared<BuildingModel>();
    Callback cb{progress};
    try {
        // Declared before the reader and so destroyed after it. On an exception it is unwound
        // before the handler runs, which then works in the program's own locale again.
        LocaleKept kept;
        ReaderSTEP reader;
        reader.setMessageCallBack(&cb, &Callback::onMessage);
        std::string content(bytes.constData(), size_t(bytes.size()));
        // The library knows IFC4's entities only and skips a schema it does not
        // name; the spaces, quantities and property sets of IFC4X3 are IFC4's.
        if (m.schema.startsWith("IFC4X3") || m.schema.startsWith("IFC4_")) {
            // 'IFC4X3_ADD2' becomes 'IFC4' in the copy only; m.schema keeps the name the file
            // gave. If the quoted name is not found, the text goes to the reader unchanged.
            const std::string quoted = "'" + m.schema.toStdString() + "'";
            const size_t at = upperHead(content).find(quoted);
            if (at != std::string::npos)
                content.replace(at, quoted.size(), "'IFC4'");
        }
        reader.loadModelFromString(content, model);
    } catch (const std::exception& e) {
        m.error = QString("файл не читается: %1").arg(QString::fromLocal8Bit(e.what()));
        return m;
    } catch (...) {
        m.error = "файл не читается";
        return m;
    }
    const Units units = unitsOf(model->getIfcProject());
    // Lists the units that the values of a space use. Time is left out because it serves only as a
    // part of the flow unit.
    for (Kind k : {Kind::Length, Kind::Area, Kind::Volume, Kind::Flow}) {
        const Unit u = units.of(k);
        m.units << QString("%1 — %2").arg(programUnit(k), u.name) +
                       (u.si ? QString() : QString(" (неизвестна)"));
    }
    for (const auto& [id, e] : model->getMapIfcEntities()) {
        if (auto s = dynamic_pointer_cast<IfcSpace>(e)) {
            m.spaces.push_back(spaceOf(s, units));
            m.spaces.back().id = id;
        }
    }
    // Schema and units stay filled in beside this error, so the file can still be described.
    if (m.spaces.empty())
        m.error = "в файле нет помещений (IfcSpace)";
    return m;
}

namespace {

// Empty members are left out. For the number this matters: a missing key means no value, which
// differs from a value of 0.
QJsonObject valueJson(const Value& v)
{
    QJsonObject o;
    if (v.value)
        o["value"] = *v.value;
    if (!v.source.isEmpty())
        o["source"] = v.source;
    if (!v.problem.isEmpty())
        o["problem"] = v.problem;
    return o;
}

Value valueFrom(const QJsonValue& j)
{
    const QJsonObject o = j.toObject();
    Value v;
    if (o.contains("value") && o["value"].isDouble())
        v.value = o["value"].toDouble();
    v.source = o["source"].toString();
    v.problem = o["problem"].toString();
    return v;
}

} // namespace

// The error is written as well, so a failed reading passes through the JSON like a successful one.
// A key changed here must be changed in fromJson() too.
QByteArray toJson(const Model& m)
{
    QJsonObject o;
    o["error"] = m.error;
    o["schema"] = m.schema;
    o["units"] = QJsonArray::fromStringList(m.units);
    QJsonArray spaces;
    for (const Space& s : m.spaces)
        spaces.append(QJsonObject{{"id", s.id},
                                  {"number", s.number},
                                  {"name", s.name},
                                  {"storey", s.storey},
                                  {"area", valueJson(s.area)},
                                  {"height", valueJson(s.height)},
                                  {"volume", valueJson(s.volume)},
                                  {"flow", valueJson(s.flow)},
                                  {"extract", valueJson(s.extract)}});
    o["spaces"] = spaces;
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

Model fromJson(const QByteArray& json)
{
    Model m;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    // Bytes that do not parse give a null document, so this one test covers broken or empty input
    // and JSON that is not an object.
    if (!doc.isObject()) {
        m.error = "чтение файла прервано: ответ читающего процесса не разобран";
        return m;
    }
    const QJsonObject o = doc.object();
    m.error = o["error"].toString();
    m.schema = o["schema"].toString();
    for (const QJsonValue& u : o["units"].toArray())
        m.units << u.toString();
    for (const QJsonValue& j : o["spaces"].toArray()) {
        const QJsonObject s = j.toObject();
        Space sp;
        // Missing or wrongly typed members read as 0 or an empty string, so an incomplete entry
        // still gives a space and is not refused.
        sp.id = s["id"].toInt();
        sp.number = s["number"].toString();
        sp.name = s["name"].toString();
        sp.storey = s["storey"].toString();
        sp.area = valueFrom(s["area"]);
        sp.height = valueFrom(s["height"]);
        sp.volume = valueFrom(s["volume"]);
        sp.flow = valueFrom(s["flow"]);
        sp.extract = valueFrom(s["extract"]);
        m.spaces.push_back(sp);
    }
    return m;
}

} // namespace vindral::ifc
