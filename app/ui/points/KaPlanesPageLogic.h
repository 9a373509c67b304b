#pragma once
// The plane definition's logic without its window: points measured or picked for a plane join the project's
// points, and closing the definition takes every point's "used" mark away again.

class KaPoint;
class KaPointList;

namespace KaPlanesPageLogic {

// The first id given to a point measured for a plane.
constexpr unsigned kFirstMeasuredId = 10000;

// Appends a copy of point with the first free id from 10000 on, marked used (flag bit 4); the new point.
KaPoint* AddMeasuredPoint(const KaPoint& point, KaPointList& points);
// Clears flag bit 4 of every point.
void ClearUsedMarks(KaPointList& points);

} // namespace KaPlanesPageLogic
