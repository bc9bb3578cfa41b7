// libFuzzer target: the project file reader over arbitrary bytes. Whatever
// the bytes, the reader either gives a project or a message naming the file,
// the same whether it reads the rooms one by one or the document as one
// tree; a project it gives writes back to a file that reads as the same
// project.
#include "project/file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace vindral;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const project::Read read = project::fromJson(bytes, "fuzz.vindral");
    // Read room by room or as one tree, the file gives the same.
    const project::Read tree = project::fromJsonTree(bytes, "fuzz.vindral");
    if (read.error != tree.error || read.project.has_value() != tree.project.has_value() ||
        (read.project && !(*read.project == *tree.project))) {
        std::fprintf(stderr, "invariant broken: the rooms read one by one differ from the tree\n");
        std::abort();
    }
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
