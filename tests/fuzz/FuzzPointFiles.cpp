// Harnesses of the coordinate files and the GSI import.

#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include "core/points/KaPointLineProblem.h"
#include "core/points/KaPointList.h"
#include "core/points/KaPointRWMask.h"

#include <cstddef>
#include <vector>

namespace {

// A list for the coordinate file the project reads, with the lines that give no point told.
void ReadWhole(KaPointList& points, const std::wstring& path, const KaPointList::Table& table)
{
    std::vector<KaPointLineProblem> problems;
    points.ReadFileWhole(path, table, problems);
    for (const KaPointLineProblem& problem : problems)
        problem.Text(path);
}

} // namespace

KAVEMO_FUZZ_TARGET(coo)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("fuzz.coo", data, size);
    KaPointList whole;
    ReadWhole(whole, workspace.WidePath("fuzz.coo"), kKaCooColumns);
    KaPointList any;
    any.ReadFile(workspace.WidePath("fuzz.coo"), kKaCooColumns);
    return 0;
}

// A ".coo2" file joins its points into those of the ".coo" file, as a project's point files do.
KAVEMO_FUZZ_TARGET(coo2)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("fuzz.coo2", data, size);
    KaPointList partner;
    ReadWhole(partner, workspace.WidePath("fuzz.coo2"), kKaCoo2Columns);
    KaPointList points(kKaCooColumns);
    for (unsigned int id = 1; id <= 3; ++id)
        points.Add(new KaPoint(id, id, 2.0 * id, 3.0 * id));
    MergeCooCoo2(points, partner);
    return 0;
}

KAVEMO_FUZZ_TARGET(gsi)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("fuzz.gsi", data, size);
    KaPointList fixed;
    fixed.ReadGsiFile(workspace.WidePath("fuzz.gsi"), true, KaUnitMeter);
    KaPointList millimetres;
    millimetres.ReadGsiFile(workspace.WidePath("fuzz.gsi"), false, KaUnitMillimeter);
    return 0;
}
