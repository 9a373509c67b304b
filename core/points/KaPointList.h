#pragma once
// Owning, notifying list of points with searches, statistics and its binary record.

#include "core/KasoExport.h"
#include "core/objects/TKaListHeader.h"
#include "core/points/KaPoint.h"

#include <string>

class CZipWrapper;

class KASO_API KaPointList : public TKaListHeader<KaPoint> {
public:
    KaPointList();
    KaPointList(const KaPointList& other);
    // Replaces the points by copies of the other list's (one change event).
    KaPointList& operator=(const KaPointList& other);
    ~KaPointList() override;

    using TKaListHeader<KaPoint>::Find;
    // The first point with id and, unless photo is 0, that photo number. From start (inclusive) to the
    // end, then from start back to the first point; from the first point without start.
    KaPoint* Find(unsigned int id, unsigned int photo, KaPoint* start) const;
    // The first point whose name equals name exactly.
    KaPoint* Find(const std::wstring& name) const;
    // For a list sorted by ascending id: gives up at the first point with a larger id.
    KaPoint* FindInSortedList(unsigned int id) const;
    // The point nearest to point (the earliest on ties) and its distance; null and 0 for an empty list.
    KaPoint* FindNearest(const KaPoint& point, double* distance) const;

    // The number of points, and of those whose flag word has bit 1 or bit 4.
    void GetStat(unsigned int& count, unsigned int& used) const;
    bool HasControlPoints() const;
    // Clears every point's control flags; one change event.
    void RemoveControlInformation();

    // Binary record: the number of points (64-bit), then their records. Reading appends the points
    // (one change event); it reads no more points than the bytes left can hold, and is false when the
    // record held fewer points than it announced.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

    void DbgPrintf(const char* title) const;
    void DbgPrintfId(const char* title) const;
};

// Appends to common a copy of every point of a whose id occurs in b, in a's order; returns their number.
KASO_API int FindCommonKaPointById(const KaPointList& a, const KaPointList& b, KaPointList* common);
