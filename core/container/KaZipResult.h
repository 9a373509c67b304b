#pragma once
// Result codes of the ZIP archive operations; 0 is success.

#include <cstdint>

enum eKaZipResult : std::int32_t {
    KaZipOk = 0,
    KaZipNoDuplicateHandle = 0x100,
    KaZipNoFile = 0x200,
    KaZipNoAlloc = 0x300,
    KaZipWrite = 0x400,
    KaZipNotFound = 0x500,
    KaZipMore = 0x600,
    KaZipCorrupt = 0x700,
    KaZipRead = 0x800,
    KaZipPassword = 0x1000,
    KaZipArgs = 0x10000,
    KaZipNotMemory = 0x20000,
    KaZipMemorySize = 0x30000,
    KaZipFailed = 0x40000,
    KaZipEnded = 0x50000,
    KaZipMissize = 0x60000,
    KaZipPartialUnzip = 0x70000,
    KaZipMode = 0x80000,
    KaZipNotInited = 0x1000000,
    KaZipSeek = 0x2000000,
    KaZipNoChange = 0x4000000,
    KaZipFlate = 0x5000000,
};
