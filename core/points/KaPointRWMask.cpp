#include "core/points/KaPointRWMask.h"

#include "core/textio/KaStreamFormat.h"

namespace {

using Manipulator = std::ostream& (*)(std::ostream&);

struct Heading {
    const char* text;
    Manipulator manipulator;
};

// The heading of a column; a null text for columns without one.
Heading HeadingOf(eKaPointRWMask code)
{
    switch (code) {
    case KaPointRWId:
        return {"#", w8};
    case KaPointRWName:
        return {"Name", w16};
    case KaPointRWFlag:
        return {"Flag", w8};
    case KaPointRWControl123:
    case KaPointRWControlNumber:
        return {"Code", w4};
    case KaPointRWObject:
        return {"PP", w8};
    case KaPointRWPhoto:
        return {"Photo", w8};
    case KaPointRWCamera:
        return {"Camera", w8};
    case KaPointRWX:
        return {"   X", w16};
    case KaPointRWY:
        return {"   Y", w16};
    case KaPointRWZ:
        return {"   Z", w16};
    case KaPointRWDx:
        return {"  dx", w19};
    case KaPointRWDy:
        return {"  dy", w19};
    case KaPointRWDz:
        return {"  dz", w19};
    case KaPointRWDs:
        return {"  dS", w19};
    case KaPointRWRedu1:
        return {"Redu", w19};
    case KaPointRWRedu2:
        return {"Redu2", w19};
    case KaPointRWRedu3:
        return {"Redu3", w19};
    case KaPointRWColor:
        return {" Color", w8};
    case KaPointRWImageCount:
        return {" nImo", w8};
    case KaPointRWVx:
        return {" vx", w16};
    case KaPointRWVy:
        return {" vy", w16};
    case KaPointRWVz:
        return {" vz", w16};
    case KaPointRWResidualX:
        return {"Residual x", w19};
    case KaPointRWResidualY:
        return {"Residual y", w19};
    case KaPointRWResidualZ:
        return {"Residual z", w19};
    case KaPointRWSx:
        return {"  Sx", w19};
    case KaPointRWSy:
        return {"  Sy", w19};
    case KaPointRWSz:
        return {"  Sz", w19};
    default:
        return {nullptr, nullptr};
    }
}

} // namespace

std::ostream& operator<<(std::ostream& os, const TKaFormatTable<eKaPointRWMask>& table)
{
    for (int i = 0; table[i] != KaPointRWEnd; ++i) {
        const Heading heading = HeadingOf(table[i]);
        if (heading.text)
            os << heading.manipulator << heading.text;
    }
    return os;
}
