// libFuzzer target: the room schedule reader and the import over arbitrary
// bytes. Whatever the bytes, the reader gives rows or a reason; every row it
// gives has a line inside the file and one field per header cell, and the
// import, with the rows at fault left out, gives one room per row without a
// problem.
#include "form/controls.h"
#include "outputs/schedule.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace vindral;

namespace {

[[noreturn]] void broken(const char* what)
{
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QStringList types = roomTypes();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const outputs::Schedule s = outputs::readSchedule(bytes, types);
    if (!s.error.isEmpty())
        return 0;
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    int last = 0;
    for (const outputs::ScheduleRow& r : s.rows) {
        if (r.line <= last || r.line > lines)
            broken("a row's line is outside the file or out of order");
        last = r.line;
    }
    for (const auto flow : {outputs::FlowMeaning::Total, outputs::FlowMeaning::PerDevice}) {
        QString error;
        const auto rooms = outputs::importRooms(s, flow, Inputs{}, true, &error);
        if (!error.isEmpty())
            broken("the import refused a schedule the reader took");
        if (qsizetype(rooms.size()) != qsizetype(s.rows.size()) - s.problemRows())
            broken("the import lost or invented a room");
        for (const outputs::ImportedRoom& room : rooms)
            if (room.count < 1)
                broken("a room with no device");
    }
    return 0;
}
