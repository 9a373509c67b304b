// The plane definition of the main program: numbering of the points measured for a plane, and what closing the
// dialog gives back.

#include "app/ui/CDlgDefineVemoSip.h"
#include "app/ui/KaPlanesPageLogic.h"

#include "core/geometry/KaPlaneList.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "core/util/KaTextCodec.h"
#include "tests/support/ScopedTempFolder.h"
#include "vemotools/ipc/CKaVemoIpc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

KaPointList Numbered(const std::vector<unsigned>& ids)
{
    KaPointList points;
    for (unsigned id : ids)
        points.Add(KaPoint(id, id, 0, 0));
    return points;
}

std::vector<unsigned> Range(unsigned from, unsigned to)
{
    std::vector<unsigned> ids;
    for (unsigned id = from; id <= to; ++id)
        ids.push_back(id);
    return ids;
}

TEST(PlanesPageLogic, AMeasuredPointTakesTheFirstFreeIdFrom10000OnMarkedUsed)
{
    struct Case {
        const char* what;
        std::vector<unsigned> ids;
        unsigned expected;
    };
    std::vector<unsigned> withTenThousand = Range(1, 50);
    withTenThousand.push_back(10000);
    const Case cases[] = {
        {"none at or above 10000", Range(1, 50), 10000},
        {"10000 taken", withTenThousand, 10001},
        {"a gap above 10000", {10000, 10001, 10003}, 10002},
        {"empty project", {}, 10000},
    };
    for (const Case& c : cases) {
        KaPointList points = Numbered(c.ids);
        KaPoint measured(0, 1.5, -2.25, 3.125);
        measured.SetName(L"gemessen");
        const KaPoint* added = KaPlanesPageLogic::AddMeasuredPoint(measured, points);
        ASSERT_NE(added, nullptr) << c.what;
        EXPECT_EQ(added->GetId(), c.expected) << c.what;
        EXPECT_TRUE(added->IsFlagSet(4)) << c.what;
        EXPECT_EQ(points.Find(c.expected), added) << c.what;
        EXPECT_EQ(points.Count(), int(c.ids.size()) + 1) << c.what;
        EXPECT_EQ(added->y, -2.25) << c.what;
        EXPECT_EQ(measured.GetId(), 0u) << "the measured point stays as it was";
    }
}

class LinkCounter : public LinkHdl {
public:
    std::int32_t OnCoord(void*)
    {
        ++calls;
        return 1;
    }
    int calls = 0;
};

// Closing, with OK or Cancel, clears the mark of every point (also one marked before the dialog opened) and
// gives the received-coordinate Link back; a point picked while it runs joins the project.
TEST(PlanesDefineDialog, ClosingClearsEveryUsedMarkAndGivesTheCoordinateLinkBack)
{
    ScopedTempFolder folder;
    CKaVemoIpc ipc(string2wstring(folder.Path() + "/kavemo.sock").c_str());
    LinkCounter before;
    ipc.SetRcvCoordLink(Link(&before, &LinkCounter::OnCoord));
    for (bool ok : {false, true}) {
        KaPointList points = Numbered({1, 2, 3});
        points.Find(2u)->SetFlag(4);
        KaPlaneList planes;
        {
            CDlgDefineVemoSip dialog(nullptr, &points, &planes, &ipc, nullptr);
            dialog.CreateWindow();
            dialog.AddMeasuredPoint(KaPoint(0, 4, 5, 6));
            EXPECT_TRUE(points.Find(10000u)->IsFlagSet(4));
            if (ok)
                static_cast<QDialog&>(dialog).accept();
            else
                static_cast<QDialog&>(dialog).reject();
        }
        for (KaPoint* p = points.First(); p; p = p->Next())
            EXPECT_FALSE(p->IsFlagSet(4)) << p->GetId() << (ok ? " OK" : " Cancel");
        EXPECT_EQ(points.Count(), 4);
        EXPECT_EQ(ipc.SetRcvCoordLink(Link(&before, &LinkCounter::OnCoord)).Call(nullptr), 1)
            << "the Link bound before is back";
    }
    EXPECT_EQ(before.calls, 2);
}

} // namespace
