// The coordinate list, the plane list and box, and the 3D view over a project's lists.

#include "vemotools/ui/CCooOpenGLCtrl.h"
#include "vemotools/ui/CCoordListCtrl.h"
#include "vemotools/ui/CSipListComboBox.h"
#include "vemotools/ui/CSipListCtrl.h"

#include "core/geometry/KaPlaneList.h"
#include "core/objects/LinkHdl.h"
#include "core/points/KaPointList.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture with two points, 3 and 1 in that order, shown in a coordinate list, and a second
// observer on the same points that stands for the other parts of a program. That observer's link
// leads to Heard, which keeps the type of each event for the tests to compare.
class CoordList : public testing::Test, public LinkHdl {
protected:
    CoordList()
    {
        KaPoint a(3, 1.23456, 2, 3);
        a.SetName(L"Ecke");
        a.dx = 0.0015;
        points.Add(a);
        points.Add(KaPoint(1, 5, 6, 7, 7));
        // The codes name the columns from left to right and 0 ends them. The tests use positions:
        // 115 is column 2, 10 is column 4, 13 is column 7 and 16 is column 8.
        static const int codes[] = {1, 2, 115, 5, 10, 11, 12, 13, 16, 0};
        list.SetFormat(codes);
        // The last argument is the number of decimals: 1.23456 is shown as 1.235 here, and dx =
        // 0.0015 as 1.5 with one decimal in mm.
        list.SetUnitFormat(10, 3, 3);
        list.SetUnitFormat(13, 3, 1);
        list.SetUnitFormat(16, 3, 1);
        list.SetCoordList(&points, true);
        list.DoInitialUpdate();
        list.resize(1400, 200);
        list.show();
        other.SetLink(Link(this, &CoordList::Heard));
        points.AddObserver(&other);
    }
    QString Cell(int row, int column) const { return list.model()->index(row, column).data().toString(); }
    QString Title(int column) const { return list.model()->headerData(column, Qt::Horizontal).toString(); }
    std::int32_t Heard(void* event)
    {
        heard.push_back(static_cast<KaNotifyEvent*>(event)->type);
        return 0;
    }

    KaPointList points;
    CCoordListCtrl list;
    KaObserver other;
    std::vector<std::int32_t> heard;
};

TEST_F(CoordList, ShowsTheColumnsInTheirDisplayUnits)
{
    EXPECT_EQ(Title(4), "X [m]");
    EXPECT_EQ(Title(5), "Y") << "no display unit, no label";
    EXPECT_EQ(Title(7), "dx [mm]");
    EXPECT_EQ(Cell(0, 0), "3");
    EXPECT_EQ(Cell(0, 1), "Ecke");
    EXPECT_EQ(Cell(0, 4), "1.235");
    EXPECT_EQ(Cell(0, 7), "1.5");
    EXPECT_EQ(Cell(0, 8), "1.5");
    // Point 1 was made with 7 as its last argument, which sets all three axes.
    EXPECT_EQ(Cell(1, 3), "XYZ");
    EXPECT_EQ(list.model()->index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

TEST_F(CoordList, FollowsTheListAndTellsTheOthersOfItsChanges)
{
    points.Add(KaPoint(9, 0, 0, 0));
    EXPECT_EQ(list.GetItemCount(), 3);
    // Subtract only takes the point out of the list and hands it back, so the caller must delete
    // it.
    delete points.Subtract(1u);
    EXPECT_EQ(list.GetItemCount(), 2);

    // Forgets what adding and removing told, so that the single Changed below can only come from
    // the check box.
    heard.clear();
    list.model()->setData(list.model()->index(0, 2), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(points.Find(3u)->IsFlagSet(4));
    EXPECT_EQ(heard, std::vector<std::int32_t>{KaNotifyEvent::Changed});

    list.EnableInplaceEdit(1);
    list.edit(list.model()->index(0, 7));
    EXPECT_EQ(list.findChild<QLineEdit*>(), nullptr) << "dx is not edited";
    list.edit(list.model()->index(0, 4));
    auto* editor = list.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // A decimal comma is accepted as well as a point.
    editor->setText("2,5");
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits the editor's text through the event loop after Return, so the value has
    // to be waited for.
    QTRY_COMPARE(points.Find(3u)->x, 2.5);

    // With mode 2 the Delete key removes the row without asking; a question would block the test.
    list.SetDeleteMode(2);
    // Point 1 is gone, so the rows are 3 and 9, and row 1 is point 9.
    list.SelectLine(1, true);
    EXPECT_EQ(list.GetSelCoord(), points.Find(9u));
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Delete);
    EXPECT_EQ(points.Count(), 1);
    EXPECT_EQ(list.GetItemCount(), 1);
}

TEST_F(CoordList, SortsByEveryColumn)
{
    const auto clickTitle = [this](int column) {
        QHeaderView* header = list.header();
        // The middle of the title keeps the click away from the section borders, where a press
        // would resize the column.
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, 5);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, middle);
    };
    clickTitle(0);
    EXPECT_EQ(Cell(0, 0), "1");
    clickTitle(4);
    // The order by number had put point 1 on top, so a 3 here shows that the second click sorted
    // anew.
    EXPECT_EQ(Cell(0, 0), "3") << "x 1.23 before 5";
}

TEST(PlaneLists, FollowThePlaneListAndKeepTheSelection)
{
    KaPlaneList planes;
    auto add = [&](unsigned id, const wchar_t* name, double c) {
        auto* plane = new KaPlane;
        plane->SetId(id);
        plane->SetName(name);
        plane->C() = c;
        return planes.Add(plane);
    };
    add(1, L"Boden", 1);
    KaPlane* wall = add(2, L"Wand", 1);
    CSipListCtrl list;
    static const int codes[] = {1, 2, 0};
    list.SetFormat(codes);
    list.SetList(&planes);
    list.DoInitialUpdate();
    CSipListComboBox box;
    box.SetList(&planes);
    ASSERT_TRUE(box.SelectPlane(wall));
    // Adding a plane must reach both controls, and the box must still have the wall selected
    // afterwards.
    add(3, L"Decke", 1);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.model()->index(2, 1).data().toString(), "Decke");
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.GetSelectedPlane(), wall);
    EXPECT_EQ(box.itemText(2), "3 Decke");
    // Removes the very plane that the box has selected: the box must move on to one of the two
    // that are left.
    delete planes.Subtract(wall);
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(box.count(), 2);
    EXPECT_NE(box.GetSelectedPlane(), nullptr);
}

// Records every pointer the view hands over, null included.
struct Clicks : LinkHdl {
    std::int32_t Clicked(void* point)
    {
        clicked.push_back(static_cast<KaPoint*>(point));
        return 1;
    }
    std::vector<KaPoint*> clicked;
};

TEST(CooView, HandsTheClickedPointToItsLink)
{
    KaPointList points;
    points.Add(KaPoint(1, 0, 0, 0));
    points.Add(KaPoint(2, 10, 10, 0));
    CCooOpenGLCtrl view;
    view.resize(200, 200);
    view.OpenGlCtrlInit();
    view.GetPainter().SetCooList(&points);
    // The sizes are worked out from the points, so the list has to be set first.
    view.GetPainter().CalcBoundingBoxCenterAndObjectSizes();
    Clicks clicks;
    // Setting a link returns the one it replaces, and a new view has none.
    EXPECT_FALSE(view.SetPointClickLink(Link(&clicks, &Clicks::Clicked)).IsSet());
    view.show();
    const KaPoint* target = points.Find(2u);
    // The painter's own projection tells where point 2 is drawn, so the click needs no fixed pixel
    // position.
    QTest::mouseClick(&view, Qt::LeftButton, {}, view.GetPainter().Project(target->x, target->y, target->z, view.size()).toPoint());
    // The middle of the 200 by 200 view lies between the two points; a click that hits none is
    // handed on as null.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(clicks.clicked, (std::vector<KaPoint*>{points.Find(2u), nullptr}));
}

} // namespace
