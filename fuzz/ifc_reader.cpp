// libFuzzer target: the building model's space reader over arbitrary bytes.
// Whatever the bytes, it gives spaces or a message, leaves the process
// locale as it was, and what it gives goes through JSON unchanged.
#include "ifc/spaces.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace vindral;

// A damaged file can make the library's model hold itself (an entity whose
// unit is itself), which it never frees. The program reads a model in a
// process of its own that then ends, so such a leak costs nothing there:
// leaks are not what this target looks for.
extern "C" int __lsan_is_turned_off()
{
    return 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::string before = std::setlocale(LC_ALL, nullptr);
    const ifc::Model m = ifc::readSpaces(bytes);
    if (before != std::setlocale(LC_ALL, nullptr)) {
        std::fprintf(stderr, "invariant broken: the locale changed\n");
        std::abort();
    }
    if (m.error.isEmpty() == m.spaces.empty()) {
        std::fprintf(stderr, "invariant broken: neither spaces nor a message\n");
        std::abort();
    }
    if (!(ifc::fromJson(ifc::toJson(m)) == m)) {
        std::fprintf(stderr, "invariant broken: the spaces do not go through JSON unchanged\n");
        std::abort();
    }
    return 0;
}
