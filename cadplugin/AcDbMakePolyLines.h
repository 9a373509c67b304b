#pragma once
// Joins segments end to end into point chains; segments that join nothing are left over as lines. A closed
// chain repeats its first point at the end.

#include "cadhost/AcGePoint3d.h"
#include "cadplugin/AcDbSegment.h"

#include <cstdint>
#include <vector>

class AcDbMakePolyLines {
public:
    AcDbMakePolyLines() = default;
    // Runs Build at once.
    explicit AcDbMakePolyLines(const std::vector<AcDbSegment>& segments);
    virtual ~AcDbMakePolyLines() = default;

    // Replaces the chains and lines by those of segments (which must outlive the call only).
    void Build(const std::vector<AcDbSegment>& segments);

    const std::vector<std::vector<AcGePoint3d>>& Chains() const { return m_chains; }
    const std::vector<AcDbSegment>& Lines() const { return m_lines; }

private:
    struct Node {
        AcGePoint3d point;
        std::vector<std::uint32_t> neighbours;
    };

    // The end points as nodes (equal within the host's tolerance), each linked to the other end of its segments.
    void BuildGraph();
    void WalkChains();
    std::uint32_t FindOrAddNode(const AcGePoint3d& point);
    // Follows unused links from start until a node has none left; the points passed, start first.
    std::vector<AcGePoint3d> Walk(std::uint32_t start);
    // Removes the link from a to b (the last one a has) and every link from b back to a.
    void Unlink(std::uint32_t a, std::uint32_t b);

    const std::vector<AcDbSegment>* m_input = nullptr;
    std::vector<Node> m_nodes;
    std::vector<std::vector<AcGePoint3d>> m_chains;
    std::vector<AcDbSegment> m_lines;
};
