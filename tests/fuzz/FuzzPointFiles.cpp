// Harnesses of the coordinate files and the GSI import, each read from the input's bytes in memory through
// the stream the file readers use.

#include "tests/fuzz/FuzzTarget.h"

#include "core/points/KaPointLineProblem.h"
#include "core/points/KaPointList.h"
#include "core/points/KaPointRWMask.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A point list that reads from an open stream, as its file readers do after opening the file.
class StreamPointList : public KaPointList {
public:
    using KaPointList::KaPointList;
    using KaPointList::ReadFile;
};

// The bytes as a read-only stream; an empty input reads as an empty file.
struct MemoryFile {
    MemoryFile(const std::uint8_t* data, std::size_t size)
        : file(size > 0 ? ::fmemopen(const_cast<std::uint8_t*>(data), size, "r") : std::fopen("/dev/null", "r"))
    {
    }
    ~MemoryFile()
    {
        if (file)
            std::fclose(file);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    std::FILE* file;
};

// The coordinate file read whole and as it comes, as the project and the import read it, with the lines that
// give no point told.
void ReadCoordinates(StreamPointList& whole, StreamPointList& any, const std::uint8_t* data, std::size_t size,
                     const KaPointList::Table& table)
{
    std::vector<KaPointLineProblem> problems;
    if (MemoryFile input(data, size); input.file)
        whole.ReadFile(input.file, table, &problems, true);
    if (MemoryFile input(data, size); input.file)
        any.ReadFile(input.file, table, &problems);
    for (const KaPointLineProblem& problem : problems)
        problem.ShownText();
}

} // namespace

KAVEMO_FUZZ_TARGET(coo)
{
    StreamPointList whole;
    StreamPointList any;
    ReadCoordinates(whole, any, data, size, kKaCooColumns);
    return 0;
}

// A ".coo2" file joins its points into those of the ".coo" file, as a project's point files do.
KAVEMO_FUZZ_TARGET(coo2)
{
    StreamPointList partner;
    StreamPointList any;
    ReadCoordinates(partner, any, data, size, kKaCoo2Columns);
    KaPointList points(kKaCooColumns);
    for (unsigned int id = 1; id <= 3; ++id)
        points.Add(new KaPoint(id, id, 2.0 * id, 3.0 * id));
    MergeCooCoo2(points, partner);
    return 0;
}

KAVEMO_FUZZ_TARGET(gsi)
{
    KaPointList fixed;
    std::vector<KaPointLineProblem> problems;
    if (MemoryFile input(data, size); input.file)
        fixed.ReadGsiFile(input.file, true, KaUnitMeter, &problems);
    for (const KaPointLineProblem& problem : problems)
        problem.ShownText();
    KaPointList millimetres;
    if (MemoryFile input(data, size); input.file)
        millimetres.ReadGsiFile(input.file, false, KaUnitMillimeter);
    return 0;
}
