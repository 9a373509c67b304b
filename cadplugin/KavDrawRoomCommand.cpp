#include "cadplugin/KavDrawRoomCommand.h"

#include "cadhost/AcDbLine.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/AcedFunctions.h"
#include "cadplugin/AcDbConnector.h"
#include "cadplugin/AcDbDrawRoom.h"
#include "cadplugin/AcDbGeometry.h"
#include "cadplugin/AcDbLayers.h"
#include "cadplugin/AcDbMakePolyLines.h"
#include "cadplugin/KaHostInput.h"
#include "cadplugin/KaHostPrintf.h"
#include "cadplugin/KaVemoPluginStrings.h"
#include "core/geometry/KaCad2LinesMatch.h"

#include <string>
#include <vector>

namespace {

KaPoint3d ToKa(const AcGePoint3d& p) { return {p.x, p.y, p.z}; }
AcGePoint3d ToHost(const KaPoint3d& p) { return AcDbPointFromVector(p); }

KaCad2LinesMatch Match(const KaPoint3d& a1, const KaPoint3d& a2, const KaPoint3d& b1, const KaPoint3d& b2)
{
    return KaCad2LinesMatch(a1, a2, b1, b2, 0, 0, 0.1, KaCad2LinesMatch::MatchNone);
}

// One wall: its two measured points (world coordinates).
struct Wall {
    KaPoint3d a;
    KaPoint3d b;
};

// The measuring of "KavDrawRoom": walls joined into corners as they come, the outline closed at the end.
class RoomMeasuring {
public:
    void Run()
    {
        MeasureWalls();
        Finish();
    }

private:
    // Asks for one point of a wall; base is the previous point (world coordinates) or null.
    bool AskPoint(int point, int wall, const KaPoint3d* base, KaPoint3d& result)
    {
        m_lastPrompt = KaVemoPluginMessage(kStrPromptWallPoint, {std::to_wstring(point), std::to_wstring(wall)});
        AcGePoint3d baseUcs;
        if (base)
            baseUcs = KaWcsToUcsStatic(ToHost(*base));
        AcGePoint3d entered;
        if (!KaGetPointPrompt(m_lastPrompt, entered, base ? &baseUcs : nullptr, true))
            return false;
        result = ToKa(entered);
        return true;
    }

    // Draws the vector in the complement colour; drawing it again removes it.
    static void DrawTemporary(const Wall& wall)
    {
        const AcGePoint3d from = KaWcsToUcsStatic(ToHost(wall.a));
        const AcGePoint3d to = KaWcsToUcsStatic(ToHost(wall.b));
        const ads_point f = {from.x, from.y, from.z};
        const ads_point t = {to.x, to.y, to.z};
        acedGrDraw(f, t, -1, 1);
    }
    void ShowCurrent()
    {
        DrawTemporary(m_current);
        m_shown = true;
    }
    void HideCurrent()
    {
        if (!m_shown)
            return;
        DrawTemporary(m_current);
        m_shown = false;
    }

    void AppendLine(const KaPoint3d& a, const KaPoint3d& b)
    {
        AcDbConnector connector;
        AcDbObjectId id;
        connector.Append(AcDbMakeLine(a, b), id);
        m_lines.push_back(id);
    }

    // Draws the line of the current wall up to its corner with the new wall, which becomes the current one.
    void JoinWall(const KaCad2LinesMatch& match)
    {
        switch (match.ValueDistance()) {
        case KaCad2LinesMatch::DistanceSmall: {
            const KaPoint3d middle = match.MiddlePoint();
            AppendLine(match.R1, middle);
            m_current = {match.R3, middle};
            break;
        }
        case KaCad2LinesMatch::DistanceLarge:
            AppendLine(match.R1, match.R2);
            AppendLine(match.R2, match.R4);
            m_current = {match.R3, match.R4};
            break;
        default:
            AppendLine(match.R1, match.R2);
            m_current = {match.R3, match.R4};
            break;
        }
    }

    void MeasureWalls()
    {
        // First pass: walls 1 and 2.
        for (;;) {
            KaPoint3d p[4];
            for (int i = 0; i < 4; ++i) {
                if (!AskPoint(i % 2 + 1, i < 2 ? 1 : 2, i % 2 ? &p[i - 1] : nullptr, p[i]))
                    return;
                if (i == 1) {
                    m_current = {p[0], p[1]};
                    ShowCurrent();
                }
            }
            HideCurrent();
            const KaCad2LinesMatch match = Match(p[0], p[1], p[2], p[3]);
            if (!match.IsValid()) {
                KaHostPrintf(L"%ls", KaVemoPluginString(kStrWallsParallel).c_str());
                continue;
            }
            JoinWall(match);
            ShowCurrent();
            break;
        }
        // Further walls, each joined to the current one.
        for (int k = 1;;) {
            KaPoint3d a;
            KaPoint3d b;
            if (!AskPoint(1, k + 2, nullptr, a) || !AskPoint(2, k + 2, &a, b))
                return;
            HideCurrent();
            const KaCad2LinesMatch match = Match(m_current.a, m_current.b, a, b);
            if (!match.IsValid()) {
                KaHostPrintf(L"%ls", KaVemoPluginString(kStrWallsParallel).c_str());
                continue;
            }
            JoinWall(match);
            ++k;
            ShowCurrent();
        }
    }

    // Closes the outline between the first line and the current wall.
    void CloseOutline()
    {
        AcDbLine* first = nullptr;
        if (acdbOpenObject(first, m_lines.front(), AcDb::kForWrite) != Acad::eOk || !first)
            return;
        const KaCad2LinesMatch match =
            Match(ToKa(first->startPoint()), ToKa(first->endPoint()), m_current.a, m_current.b);
        if (match.IsValid()) {
            switch (match.ValueDistance()) {
            case KaCad2LinesMatch::DistanceSmall: {
                const KaPoint3d middle = match.MiddlePoint();
                first->setStartPoint(ToHost(match.R1));
                first->setEndPoint(ToHost(middle));
                AppendLine(match.R3, middle);
                break;
            }
            case KaCad2LinesMatch::DistanceLarge:
                first->setStartPoint(ToHost(match.R1));
                first->setEndPoint(ToHost(match.R2));
                AppendLine(match.R2, match.R4);
                AppendLine(match.R3, match.R4);
                break;
            default:
                first->setStartPoint(ToHost(match.R1));
                first->setEndPoint(ToHost(match.R2));
                AppendLine(match.R3, match.R4);
                break;
            }
        }
        first->close();
    }

    void Finish()
    {
        if (m_shown) {
            int unused = 0;
            KaPromptKeyword(unused, m_lastPrompt, L"");
            HideCurrent();
        }
        // Ended before two walls gave a line: there is no outline to speak of.
        if (m_lines.empty())
            return;
        CloseOutline();
        std::vector<AcDbSegment> segments;
        for (AcDbObjectId id : m_lines) {
            AcDbLine* line = nullptr;
            if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk || !line)
                continue;
            segments.push_back({line->startPoint(), line->endPoint()});
            line->close();
        }
        const AcDbMakePolyLines joiner(segments);
        const std::uint32_t planar = AcDbDrawRoom(joiner).polylinesAppended;
        if (planar == 0)
            KaHostPrintf(L"%ls", KaVemoPluginString(kStrPointsNotPlanar).c_str());
    }

    Wall m_current;
    bool m_shown = false;
    std::wstring m_lastPrompt;
    std::vector<AcDbObjectId> m_lines;
};

} // namespace

void KavDrawRoomCommand() { RoomMeasuring().Run(); }

void KavDrawRoomLineCommand()
{
    KaHostPrintf(L"%ls", KaVemoPluginString(kStrPromptRoomLines).c_str());
    ads_name selection = {0, 0};
    if (acedSSGet(nullptr, nullptr, nullptr, nullptr, selection) != RTNORM)
        return;
    Adesk::Int32 count = 0;
    acedSSLength(selection, &count);
    std::vector<AcDbSegment> segments;
    for (Adesk::Int32 i = 0; i < count; ++i) {
        ads_name name = {0, 0};
        AcDbObjectId id;
        if (acedSSName(selection, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk)
            continue;
        AcDbLine* line = nullptr;
        if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk || !line)
            continue;
        if (!AcDbIsFrozenOrInInvisibleLayer(line))
            segments.push_back({line->startPoint(), line->endPoint()});
        line->close();
    }
    acedSSFree(selection);
    if (count == 0)
        return;
    const AcDbMakePolyLines joiner(segments);
    if (AcDbDrawRoom(joiner).polylinesAppended == 0)
        KaHostPrintf(L"%ls", KaVemoPluginString(kStrPointsNotPlanar).c_str());
}
