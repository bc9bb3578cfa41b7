#pragma once
// Inside the catalog library: the reader of catalog bytes in memory.

#include "catalog/catalog.h"

#include <QString>

namespace vindral::reader {

// Told of the bytes the reader is done with, so that a mapped file can hand
// their pages back while the store grows.
class PageRelease {
public:
    virtual ~PageRelease() = default;
    // Hands back the whole pages within [from, to) (never one that a byte
    // before `from` shares, which another range may still read); returns where
    // the next call should begin.
    virtual const char* release(const char* from, const char* to) = 0;
    // Brings back the bytes handed back so far, for a second reading; false
    // when they cannot be had again as they were.
    virtual bool restore() = 0;
};

// The float nearest to m / 10^decimals, for m up to 2^24 and decimals up to
// 10, by one multiplication in double precision (a division costs several
// times as much). For every such pair it equals the correctly rounded
// division of the two exact floats; a test goes through all of them.
inline float decimalToFloat(quint32 m, int decimals)
{
    static constexpr double kInversePow10[] = {1e0,  1e-1, 1e-2, 1e-3, 1e-4, 1e-5,
                                               1e-6, 1e-7, 1e-8, 1e-9, 1e-10};
    return float(double(m) * kInversePow10[decimals]);
}

// Reads the catalog in `data` (`size` bytes); `name` is used in messages.
// `threads` 0 picks the number of ranges from the size and the machine.
CatalogLoad read(const char* data, qint64 size, const QString& name, int threads,
                 PageRelease* release);

} // namespace vindral::reader
