/*
 * Turns a finished size table into the JSON or CSV text of a command-line result, and reads the
 * typed limits that go with it. The rows, the best row and the rule come ready in the table, and
 * the CSV is left entirely to the sizes module. The Limits that readLimits fills is the type
 * sizesJson prints.
 */
#include "cli/sizes.h"

#include "journal/saving.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vindral::cli {

namespace {

// A missing limit becomes null, so it cannot be taken for a limit of 0.
QJsonValue limitJson(const std::optional<double>& v)
{
    return v ? QJsonValue(*v) : QJsonValue();
}

QJsonObject messageJson(const sizes::Message& m)
{
    return {{"title", m.title}, {"text", m.text}};
}

QString entryName(SizeEntry e)
{
    switch (e) {
    case SizeEntry::List:
        return "list";
    case SizeEntry::WidthHeight:
        return "width-height";
    case SizeEntry::Length:
        return "length";
    }
    return {};
}

} // namespace

QString sizesJson(const sizes::Table& t, const sizes::Limits& limits)
{
    QJsonArray rows;
    for (int i = 0; i < int(t.rows.size()); ++i) {
        const sizes::Row& r = t.rows[i];
        QJsonArray messages;
        for (const sizes::Message& m : r.messages)
            messages.append(messageJson(m));
        rows.append(QJsonObject{
            {"size", r.size},
            {"dp", r.loss},
            {"vx", r.velocity},
            {"vx_name", r.velocityName},
            {"dtx", r.dtx},
            {"x", r.distance},
            {"x_name", r.distanceName},
            {"lpa", r.level},
            {"refusal", r.refusal ? QJsonValue(messageJson(*r.refusal)) : QJsonValue()},
            {"messages", messages},
            {"fits", r.fits},
            {"best", i == t.best},
        });
        // last() returns a copy, so the object with the two extra keys has to be put back with
        // replace(); otherwise the row would stay without them.
        if (t.counts) {
            QJsonObject o = rows.last().toObject();
            o.insert("count", r.count);
            o.insert("grid", r.grid);
            rows.replace(rows.size() - 1, o);
        }
    }
    // The index in best counts from 0 and a negative one becomes null.
    const QJsonObject o{
        {"model", t.model},
        {"scheme", t.scheme},
        {"entry", entryName(t.entry)},
        {"columns", QJsonObject{{"vx", t.velocityName}, {"x", t.distanceName}}},
        {"limits", QJsonObject{{"dp", limitJson(limits.loss)},
                               {"vx", limitJson(limits.velocity)},
                               {"lpa", limitJson(limits.level)}}},
        {"rows", rows},
        {"best", t.best >= 0 ? QJsonValue(t.best) : QJsonValue()},
        {"rule", t.counts ? QJsonValue(sizes::ruleKey(t.rule)) : QJsonValue()},
    };
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QByteArray sizesCsv(const sizes::Table& t)
{
    return sizes::csv(t);
}

bool readLimits(const QString (&texts)[3], sizes::Limits* limits, QString* error)
{
    // Same order as kLimitOptions, so texts[1], the value of --max-vx, goes to limits->velocity.
    // Reading stops at the first text refused; limits before it may already be filled.
    std::optional<double>* targets[3] = {&limits->loss, &limits->velocity, &limits->level};
    const QString names[3] = {"ΔP ≤", "Vx ≤", "Lp(A) ≤"};
    for (int k = 0; k < 3; ++k)
        if (!sizes::readLimit(texts[k], names[k], targets[k], error))
            return false;
    return true;
}

} // namespace vindral::cli
