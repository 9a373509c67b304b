#include "core/points/KaPointLineReader.h"

#include "core/points/KaPoint.h"
#include "core/points/KaPointTextFields.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaString.h"

namespace {

constexpr const char* kSeparators = " \t;,";
constexpr char kQuote = '"';

} // namespace

int KaPointLineReader::Read(char* line, KaPoint& point)
{
    m_numericId = false;
    int taken = 0;
    char* field = strstok(line, kSeparators, kQuote);
    for (int i = 0; field && m_table[i] != KaPointRWEnd; ++i) {
        switch (m_table[i]) {
        case KaPointRWId:
            point.SetId(KaLow32(field));
            m_numericId = KaStartsWithInteger(field);
            break;
        case KaPointRWName:
            point.SetName(KaPointNameFromText(field, true));
            break;
        case KaPointRWAlphaNumId:
            KaSetAlphaNumericId(point, field, false, true);
            break;
        case KaPointRWFlag:
            KaSetFlagWord(point, KaLow32(field));
            break;
        case KaPointRWControl123:
            point.SetAsControlFlag(field);
            break;
        case KaPointRWControlNumber:
            point.SetControlFlags(static_cast<short>(KaLow32(field)));
            break;
        case KaPointRWObject:
            // The object form is an id, always 0, then the name.
            if (const char* name = strstok(nullptr, kSeparators, kQuote)) {
                ++taken;
                point.SetName(KaPointNameFromText(name, true));
            }
            break;
        case KaPointRWPhoto:
            point.SetPhotoNumber(KaLow32(field));
            break;
        case KaPointRWCamera:
            point.SetCameraNumber(KaLow32(field));
            break;
        case KaPointRWX:
            point.x = KaAtof(field);
            break;
        case KaPointRWY:
            point.y = KaAtof(field);
            break;
        case KaPointRWZ:
            point.z = KaAtof(field);
            break;
        case KaPointRWDx:
        case KaPointRWSx:
            point.dx = KaAtof(field);
            break;
        case KaPointRWDy:
        case KaPointRWSy:
            point.dy = KaAtof(field);
            break;
        case KaPointRWDz:
        case KaPointRWSz:
            point.dz = KaAtof(field);
            break;
        case KaPointRWRedu1:
        case KaPointRWResidualX:
            point.r1 = KaAtof(field);
            break;
        case KaPointRWRedu2:
        case KaPointRWResidualY:
            point.r2 = KaAtof(field);
            break;
        case KaPointRWRedu3:
        case KaPointRWResidualZ:
            point.r3 = KaAtof(field);
            break;
        case KaPointRWColor:
            point.SetColor(KaLow32(field));
            break;
        case KaPointRWImageCount:
            point.SetImageCount(static_cast<short>(KaLow32(field)));
            break;
        case KaPointRWVx:
            point.vx = static_cast<float>(KaAtof(field));
            break;
        case KaPointRWVy:
            point.vy = static_cast<float>(KaAtof(field));
            break;
        case KaPointRWVz:
            point.vz = static_cast<float>(KaAtof(field));
            break;
        default:
            // Written only, skipped or unknown: the field is passed over.
            break;
        }
        ++taken;
        field = strstok(nullptr, kSeparators, kQuote);
    }
    return taken;
}
