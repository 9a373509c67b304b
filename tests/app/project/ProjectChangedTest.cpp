/*
 * Checks which changes to a project set its modified flag. The main test writes one sample project
 * to disk, then runs a table of changes, each on a project newly loaded from that file, and
 * compares IsModified before and after the change. Lists report to the project through
 * notifications, so cases that alter nothing worth saving, such as sorting or selecting, expect 0.
 * A second test covers Reset.
 */
#include "app/project/CVemoProject.h"
#include "app/project/KaVemoAppSettings.h"

#include "tests/app/project/ProjectSamples.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace projecttest;

// Adds and replaces points as the coordinate-update helper merges received points: notifications
// suspended, then one change event for the whole list.
void MergeAsTheUpdateHelperDoes(KaPointList& points, const std::function<void(KaPointList&)>& change)
{
    points.SetNotify(false);
    change(points);
    points.SetNotify(true);
    // Null for both arguments names no single point. This same call ends with flag 1 for an added
    // point and 0 for a point replaced by its own copy, so the result has to come from the
    // contents and not from the event alone.
    points.NotifyChanged(nullptr, nullptr);
}

TEST(CVemoProjectChanged, WhatSetsTheChangedFlagOfALoadedProject)
{
    ScopedTempFolder folder;
    KaVemoAppSettings settings;
    {
        CVemoProject sample(&settings);
        FillSample(sample, 10);
        ASSERT_EQ(sample.Save(folder.WidePath("Bau.vpx").c_str(), true), CVemoProject::SaveOk);
    }
    const struct {
        const char* what;
        std::function<void(CVemoProject&)> change;
        int changed;
    } cases[] = {
        {"nothing", [](CVemoProject&) {}, 0},
        {"a point added", [](CVemoProject& p) { p.GetPointList()->Add(MeasuredPoint(11, 11)); }, 1},
        {"a point removed", [](CVemoProject& p) { delete p.GetPointList()->Subtract(3u); }, 1},
        {"measured points merged in",
         [](CVemoProject& p) {
             MergeAsTheUpdateHelperDoes(*p.GetPointList(), [](KaPointList& l) { l.Add(MeasuredPoint(11, 11)); });
         },
         1},
        {"a point replaced by a received one with another name",
         [](CVemoProject& p) {
             MergeAsTheUpdateHelperDoes(*p.GetPointList(), [](KaPointList& l) {
                 KaPoint received(*l.Find(4u));
                 received.SetName(L"aus CAD");
                 *l.Find(4u) = received;
             });
         },
         1},
        {"a point replaced by the same point",
         [](CVemoProject& p) {
             MergeAsTheUpdateHelperDoes(*p.GetPointList(), [](KaPointList& l) { *l.Find(4u) = KaPoint(*l.Find(4u)); });
         },
         0},
        {"coordinates edited in place",
         [](CVemoProject& p) {
             // The coordinate is written directly on the point, so the list learns of it through
             // the NotifyChanged that follows.
             p.GetPointList()->Find(5u)->z += 0.001;
             p.GetPointList()->NotifyChanged(p.GetPointList()->Find(5u), nullptr);
         },
         1},
        {"points sorted",
         [](CVemoProject& p) {
             p.GetPointList()->Add(MeasuredPoint(0, 12));
             // Adding the point has set the flag; without clearing it here the case would end at 1
             // whatever Sort does.
             p.SetModified(0);
             p.GetPointList()->Sort();
         },
         0},
        {"a point selected",
         [](CVemoProject& p) {
             KaPoint* point = p.GetPointList()->Find(2u);
             // Selecting changes the point's flag value and is notified like an edit, yet it must
             // not count as a change to the project.
             point->ToggleFlag(1 | 4);
             p.GetPointList()->NotifyChanged(point, nullptr);
         },
         0},
        {"the point list emptied and read again",
         [&folder](CVemoProject& p) { p.LoadPointFiles(folder.WidePath("Bau.COO").c_str(), true); }, 0},
        {"a station added", [](CVemoProject& p) { p.GetStationList()->Add(new CVemoStandpunkt(L"S9", 1, 2, 3, 1.5)); }, 1},
        {"a station changed",
         [](CVemoProject& p) { p.GetStationList()->NotifyChanged(p.GetStationList()->First(), nullptr); }, 1},
        {"a plane removed", [](CVemoProject& p) { delete p.GetPlaneList()->SubtractFirst(); }, 1},
        {"the local system cleared", [](CVemoProject& p) { p.SetLocalSystem(0); }, 1},
        {"the same local system", [](CVemoProject& p) { p.SetLocalSystem(1); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new project for each case keeps one change from leaking into the next.
        CVemoProject project(&settings);
        ASSERT_EQ(project.Load(folder.WidePath("Bau.vpx").c_str(), true), CVemoProject::LoadOk);
        ASSERT_EQ(project.IsModified(), 0);
        c.change(project);
        EXPECT_EQ(project.IsModified(), c.changed);
    }
}

TEST(CVemoProjectChanged, ResetEmptiesTheProjectAndClearsBothFlags)
{
    KaVemoAppSettings settings;
    CVemoProject project(&settings);
    FillSample(project, 3);
    // Filling the project already sets the flag, which gives Reset something to clear.
    ASSERT_EQ(project.IsModified(), 1);
    project.Reset();
    EXPECT_EQ(project.IsModified(), 0);
    EXPECT_EQ(project.IsLocalSystemSet(), 0);
    EXPECT_EQ(project.GetPointList()->Count(), 0);
    EXPECT_EQ(project.GetStationList()->Count(), 0);
    EXPECT_EQ(project.GetPlaneList()->Count(), 0);
    // After Reset the emptied list must still reach the project with its notifications.
    project.GetPointList()->Add(MeasuredPoint(1, 1));
    EXPECT_EQ(project.IsModified(), 1);
}

} // namespace
