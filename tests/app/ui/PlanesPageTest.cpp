// The plane definition of the main program: numbering of the points measured for a plane, and what closing the
// dialog gives back. The list and 3D view of the points, stake-out and planes pages.

#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"
#include "app/ui/points/CDlgDefineVemoSip.h"
#include "app/ui/points/CPropPageAbsteckung.h"
#include "app/ui/points/CPropPageEbenen.h"
#include "app/ui/points/CPropPagePunkte.h"
#include "app/ui/points/KaPlanesPageLogic.h"

#include "core/geometry/KaPlaneList.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "core/util/KaTextCodec.h"
#include "tests/support/ScopedTempFolder.h"
#include "vemotools/ipc/CKaVemoIpc.h"

#include <QAbstractButton>
#include <QCoreApplication>

#include <gtest/gtest.h>


#include <vector>

namespace {

// Checks plane definition at three levels: the numbering rule on bare point lists, the dialog that
// applies it and cleans up when closed, and the real pages laid out by Qt. Numbered and Range
// build the point lists, with each point's x equal to its id. LinkCounter stands in for the
// receiver of coordinates that was bound before the dialog, so a test can tell whether that Link
// has returned. The page test has to let Qt process events before it reads visibility or geometry.
KaPointList Numbered(const std::vector<unsigned>& ids)
{
    KaPointList points;
    for (unsigned id : ids)
        points.Add(KaPoint(id, id, 0, 0));
    return points;
}

// Both ends are included; a from above to gives an empty list.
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
    // Ids below 10000 play no part: with 1 to 50 taken the answer is 10000, not 51. The search
    // takes the lowest free id, not the highest plus one, so 10000, 10001 and 10003 give 10002.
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
        // The list receives a copy with its own id and mark, and the returned pointer is the
        // list's element, as the Find below confirms.
        const KaPoint* added = KaPlanesPageLogic::AddMeasuredPoint(measured, points);
        ASSERT_NE(added, nullptr) << c.what;
        EXPECT_EQ(added->GetId(), c.expected) << c.what;
        EXPECT_TRUE(added->IsFlagSet(4)) << c.what;
        EXPECT_EQ(points.Find(c.expected), added) << c.what;
        EXPECT_EQ(points.Count(), int(c.ids.size()) + 1) << c.what;
        // An exact comparison works because -2.25 has an exact binary form and is only copied.
        EXPECT_EQ(added->y, -2.25) << c.what;
        EXPECT_EQ(measured.GetId(), 0u) << "the measured point stays as it was";
    }
}

class LinkCounter : public LinkHdl {
public:
    std::int32_t OnCoord(void*)
    {
        ++calls;
        // The 1 serves as a signature: the dialog test calls whichever Link it gets back and
        // recognises this one by the result.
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
        // Marked before the dialog exists, so clearing only the dialog's own points would not be
        // enough.
        points.Find(2u)->SetFlag(4);
        KaPlaneList planes;
        {
            // The inner block destroys the dialog before the checks, so they see the state after
            // both closing and destruction.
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
        // Three points plus the measured one, after Cancel too: cancelling does not take the point
        // back out.
        EXPECT_EQ(points.Count(), 4);
        // SetRcvCoordLink returns the Link bound until now, which is called at once to identify
        // it. The same call binds the Link again for the next pass.
        EXPECT_EQ(ipc.SetRcvCoordLink(Link(&before, &LinkCounter::OnCoord)).Call(nullptr), 1)
            << "the Link bound before is back";
    }
    // One call from the check in each pass, so the dialog itself never triggered the old Link.
    EXPECT_EQ(before.calls, 2);
}

// Each page switches between its list and its 3D view; whichever shows fills the same area of the page.
TEST(PageViews, ListAndViewEachFillThePage)
{
    KaVemoAppSettings settings;
    CVemoProject project(&settings);
    project.GetPointList()->Add(KaPoint(1, 0, 0, 0));
    project.GetPointList()->Add(KaPoint(2, 10, 5, 1));
    CPropPagePunkte points;
    CPropPageAbsteckung stakeOut;
    CPropPageEbenen planes;
    struct Case {
        const char* name;
        ETSLayoutPropertyPage* page;
        CVirtualVemoProject* projectOf;
    };
    // Each page appears twice because it is reached through two base classes: one for the widget,
    // one for assigning the project.
    const Case cases[] = {{"points", &points, &points}, {"stake-out", &stakeOut, &stakeOut}, {"planes", &planes, &planes}};
    // The controls are found by object name, which is the decimal text of these ids.
    constexpr int kListId = 1088, kViewId = 1086, kShowListId = 1100, kShowGraphicId = 1099;
    for (const Case& c : cases) {
        // The project is set before OnInitDialog, so it is there when the page initialises.
        c.projectOf->SetProject(&project);
        c.page->OnInitDialog();
        c.page->resize(640, 480);
        c.page->show();
        // Showing and resizing settle the layout only once events are processed; geometry read
        // earlier could be stale. The page must also be shown because isVisible is false for
        // children of a hidden parent.
        QCoreApplication::processEvents();
        auto* list = c.page->findChild<QWidget*>(QString::number(kListId));
        auto* view = c.page->findChild<QWidget*>(QString::number(kViewId));
        ASSERT_TRUE(list && view) << c.name;
        // Taken while the list is showing, as the measure for the view and later for the list
        // again.
        const QRect area = list->geometry();
        // More than half of the page's height of 480, so two equally tall areas stacked in the
        // page would fail.
        EXPECT_GT(area.height(), 240) << c.name;
        c.page->findChild<QAbstractButton*>(QString::number(kShowGraphicId))->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(view->isVisible()) << c.name;
        EXPECT_FALSE(list->isVisible()) << c.name;
        EXPECT_EQ(view->geometry(), area) << c.name;
        c.page->findChild<QAbstractButton*>(QString::number(kShowListId))->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(list->isVisible()) << c.name;
        EXPECT_EQ(list->geometry(), area) << c.name;
    }
}

} // namespace
