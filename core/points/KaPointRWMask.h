#pragma once
// Column codes of point lines in coordinate files and the block text format, and their headings.

#include "core/KasoExport.h"
#include "core/points/TKaFormatTable.h"

#include <cstdint>
#include <ostream>

enum eKaPointRWMask : std::int32_t {
    KaPointRWEnd = 0,           // ends a code array
    KaPointRWId = 1,
    KaPointRWName = 2,          // quoted
    KaPointRWAlphaNumId = 3,    // read only: a number is the id, other text the name and its numeric id
    KaPointRWFlag = 4,          // flag word
    KaPointRWControl123 = 5,    // control flags as the digits 1, 2, 3
    KaPointRWControlNumber = 6, // control flags as a number
    KaPointRWObject = 7,        // object form with id 0 and the point's name
    KaPointRWPhoto = 8,
    KaPointRWCamera = 9,
    KaPointRWX = 10,
    KaPointRWY = 11,
    KaPointRWZ = 12,
    KaPointRWDx = 13,
    KaPointRWDy = 14,
    KaPointRWDz = 15,
    KaPointRWDs = 16,           // length of (dx, dy, dz), written only
    KaPointRWRedu1 = 17,        // r1 ... r3 as reductions
    KaPointRWRedu2 = 18,
    KaPointRWRedu3 = 19,
    KaPointRWColor = 20,
    KaPointRWImageCount = 24,
    KaPointRWVx = 25,
    KaPointRWVy = 26,
    KaPointRWVz = 27,
    KaPointRWZero = 28,         // constant 0, written only
    KaPointRWResidualX = 29,    // r1 ... r3 as residuals
    KaPointRWResidualY = 30,
    KaPointRWResidualZ = 31,
    KaPointRWSkip = 32,         // read only: a field that is passed over
    KaPointRWSx = 105,          // dx ... dz as standard deviations
    KaPointRWSy = 106,
    KaPointRWSz = 107,
};

// The columns of the main program's coordinate files: ".coo" holds id, control digits and coordinates,
// ".coo2" id, name, deviations, flag word and colour.
inline constexpr eKaPointRWMask kKaCooColumns[] = {KaPointRWId, KaPointRWControl123, KaPointRWX, KaPointRWY,
                                                   KaPointRWZ, KaPointRWEnd};
inline constexpr eKaPointRWMask kKaCoo2Columns[] = {KaPointRWId, KaPointRWName,  KaPointRWDx,    KaPointRWDy,
                                                    KaPointRWDz, KaPointRWFlag, KaPointRWColor, KaPointRWEnd};

// The headings of the columns up to the first code 0, each after its column manipulator; no line end.
KASO_API std::ostream& operator<<(std::ostream& os, const TKaFormatTable<eKaPointRWMask>& table);
