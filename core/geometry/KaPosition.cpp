#include "core/geometry/KaPosition.h"

#include "core/points/KaPointRWMask.h"
#include "core/points/TKaFormatTable.h"

namespace {

const TKaFormatTable<eKaPointRWMask>& PositionColumns()
{
    static const eKaPointRWMask codes[] = {KaPointRWX, KaPointRWY, KaPointRWEnd};
    static const TKaFormatTable<eKaPointRWMask> table(codes);
    return table;
}

} // namespace

KaPosition::KaPosition() = default;

KaPosition::KaPosition(double x, double y) : KaPoint(0, x, y, 0) {}

KaPosition::KaPosition(const KaPosition& other) = default;

KaPosition& KaPosition::operator=(const KaPosition& other)
{
    KaPoint::operator=(other);
    return *this;
}

KaPosition::~KaPosition() = default;

int KaPosition::Read(KaReaderObject* reader) { return KaPoint::Read(reader, PositionColumns()); }

std::ostream& KaPosition::Write(std::ostream& os) const { return KaPoint::Write(os, PositionColumns()); }
