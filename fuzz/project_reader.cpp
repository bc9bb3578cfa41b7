// libFuzzer target: the project file reader over arbitrary bytes. Whatever
// the bytes, the reader either gives a project or a message naming the file;
// a project it gives writes back to a file that reads as the same project.
#include "project/file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace vindral;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const project::Read read = project::fromJson(bytes, "fuzz.vindral");
    if (!read.project) {
        if (!read.error.contains("fuzz.vindral")) {
            std::fprintf(stderr, "invariant broken: a refusal that does not name the file\n");
            std::abort();
        }
        return 0;
    }
    const project::Read again = project::fromJson(project::toJson(*read.project), "again");
    if (!again.project || !(*again.project == *read.project)) {
        std::fprintf(stderr, "invariant broken: a project that does not read back the same\n");
        std::abort();
    }
    return 0;
}
