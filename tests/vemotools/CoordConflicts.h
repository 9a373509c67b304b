#pragma once
// A point list and the merge helper after step 1 of merging received points into it.

#include "core/points/KaCooListUpdateHelper.h"

#include <gtest/gtest.h>

#include <vector>

struct CoordConflicts {
    CoordConflicts(const std::vector<KaPoint>& stored, const std::vector<KaPoint>& received)
    {
        for (const KaPoint& point : stored)
            target.Add(point);
        helper.SetListToUpdate(&target);
        for (const KaPoint& point : received)
            helper.GetUpdateList()->Add(point);
        EXPECT_GE(helper.UpdateCooStep1(0.0, 0), 0);
    }

    KaPointList target;
    KaCooListUpdateHelper helper;
};
