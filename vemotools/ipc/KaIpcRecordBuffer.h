#pragma once
// The core library's binary records written to and read from memory in place of a container item: the same
// record writers and readers, with every read checked against the bytes that are there.

#include "core/container/CZipWrapper.h"

#include <functional>
#include <optional>
#include <span>
#include <vector>

class KaIpcRecordBuffer : public CZipWrapper {
public:
    // Writes through the record writers; false from them fails the write.
    using Writer = std::function<bool(CZipWrapper*)>;
    // Reads through the record readers; false from them fails the read.
    using Reader = std::function<bool(CZipWrapper*)>;

    // The bytes that write writes; empty when it fails or writes more than a record may hold.
    static std::optional<std::vector<unsigned char>> Write(const Writer& write);
    // True when read succeeds and takes every byte, no more and no fewer.
    static bool ReadWhole(std::span<const unsigned char> bytes, const Reader& read);

protected:
    void WriteZipContent() override {}
};
