/*
 * Joins loose segments into chains of points and keeps what is left as single lines. BuildGraph
 * merges equal end points into nodes that list their neighbours; WalkChains then follows the links
 * and removes each one it uses, so that none is walked twice. m_input borrows the caller's vector
 * and is valid only while Build runs.
 */
#include "cadplugin/AcDbMakePolyLines.h"

#include <algorithm>

AcDbMakePolyLines::AcDbMakePolyLines(const std::vector<AcDbSegment>& segments) { Build(segments); }

void AcDbMakePolyLines::Build(const std::vector<AcDbSegment>& segments)
{
    m_nodes.clear();
    m_chains.clear();
    m_lines.clear();
    m_input = &segments;
    BuildGraph();
    WalkChains();
    m_nodes.clear();
    m_input = nullptr;
}

std::uint32_t AcDbMakePolyLines::FindOrAddNode(const AcGePoint3d& point)
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i].point.isEqualTo(point))
            return static_cast<std::uint32_t>(i);
    }
    m_nodes.push_back({point, {}});
    return static_cast<std::uint32_t>(m_nodes.size() - 1);
}

void AcDbMakePolyLines::BuildGraph()
{
    for (const AcDbSegment& segment : *m_input) {
        const std::uint32_t start = FindOrAddNode(segment.start);
        const std::uint32_t end = FindOrAddNode(segment.end);
        m_nodes[start].neighbours.push_back(end);
        m_nodes[end].neighbours.push_back(start);
    }
}

void AcDbMakePolyLines::Unlink(std::uint32_t a, std::uint32_t b)
{
    // b has to be the last entry of a's list, since pop_back removes whatever stands there; the
    // callers take it from back(). In b's list a may stand anywhere and is searched for.
    m_nodes[a].neighbours.pop_back();
    std::vector<std::uint32_t>& back = m_nodes[b].neighbours;
    back.erase(std::remove(back.begin(), back.end(), a), back.end());
}

std::vector<AcGePoint3d> AcDbMakePolyLines::Walk(std::uint32_t start)
{
    std::vector<AcGePoint3d> points;
    std::uint32_t current = start;
    // start needs at least one neighbour. A closed outline ends where it began, with the first
    // point repeated: the segments AB, BC, CD, DA walked from A give A, D, C, B, A.
    do {
        points.push_back(m_nodes[current].point);
        const std::uint32_t next = m_nodes[current].neighbours.back();
        Unlink(current, next);
        current = next;
    } while (!m_nodes[current].neighbours.empty());
    points.push_back(m_nodes[current].point);
    return points;
}

void AcDbMakePolyLines::WalkChains()
{
    // A node with fewer than two links is skipped, so an open chain is picked up from an inner
    // node. For AB, BC the walk from B gives B, C, the second B, A; reversed and joined without
    // the repeated B, they make A, B, C.
    for (std::uint32_t s = 0; s < m_nodes.size(); ++s) {
        if (m_nodes[s].neighbours.size() < 2)
            continue;
        std::vector<AcGePoint3d> chain = Walk(s);
        if (!m_nodes[s].neighbours.empty()) {
            // s lies inside an open chain: the other half first, reversed, so that the chain runs end to end.
            std::vector<AcGePoint3d> other = Walk(s);
            std::reverse(other.begin(), other.end());
            other.insert(other.end(), chain.begin() + 1, chain.end());
            chain = std::move(other);
        }
        m_chains.push_back(std::move(chain));
    }
    // Links that no walk used, such as a segment with two free ends, become single lines. Unlink
    // clears both sides, so the other end does not add the line again.
    for (std::uint32_t i = 0; i < m_nodes.size(); ++i) {
        while (!m_nodes[i].neighbours.empty()) {
            const std::uint32_t other = m_nodes[i].neighbours.back();
            m_lines.push_back({m_nodes[i].point, m_nodes[other].point});
            Unlink(i, other);
        }
    }
}
