#include "core/geometry/KaLokalSystemDef.h"

#include "core/container/CZipWrapper.h"
#include "core/objects/KaSortHelper.h"
#include "core/points/KaPointList.h"
#include "core/textio/KaParser.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaStreamParser.h"
#include "core/textio/KaWriter.h"

#include <cmath>
#include <initializer_list>
#include <ostream>

namespace {

constexpr double kMinDistance = 1e-10; // metres

// Scale definitions in the text form.
constexpr int kTextScaleDefs = 3;

// The current token; a brace or the end of the file where a value belongs throws the parser status.
const KaParserToken& ValueToken(KaParser& parser)
{
    const KaParserToken& token = parser.GetToken();
    const eKaTokentype type = token.GetType();
    if (type == KaTokBlockOpen || type == KaTokBlockClose || type == KaTokEOF)
        parser.GetToken(KaTokInt); // throws
    return token;
}

// Takes the current token and reads on: an integer's low 32 bits, 0 for any other value token.
std::uint32_t TakeInt(KaStreamParser& tokens)
{
    const KaParserToken& token = ValueToken(tokens.GetParser());
    const auto value = token.GetType() == KaTokInt ? static_cast<std::uint32_t>(token.GetInt()) : 0u;
    tokens.Next();
    return value;
}

// Takes the current token and reads on: an integer's or float's number, 0 for any other value token.
double TakeNumber(KaStreamParser& tokens)
{
    const double value = ValueToken(tokens.GetParser()).GetNumber();
    tokens.Next();
    return value;
}

} // namespace

KaLokalSystemDef::~KaLokalSystemDef() = default;

bool KaLokalSystemDef::IsValid(eTrafo3DStatus& status, const KaPointList* list, bool full) const
{
    for (const ScaleDef& def : scaleDef) {
        if (def.first != 0 && def.first == def.second) {
            status = Trafo3DScaleUndefined;
            return false;
        }
    }
    if (origin == axisPoint || axisPoint == planePoint || origin == planePoint) {
        status = Trafo3DDegenerate;
        return false;
    }
    if (list) {
        const KaSortHelper<KaPoint> index(list);
        for (std::uint32_t id : {origin, axisPoint, planePoint, givenPoint}) {
            if (!index.Find(id)) {
                status = Trafo3DPointMissing;
                return false;
            }
        }
        if (full) {
            for (const ScaleDef& def : scaleDef) {
                if ((def.first != 0 && !index.Find(def.first)) || (def.second != 0 && !index.Find(def.second))) {
                    status = Trafo3DPointMissing;
                    return false;
                }
            }
        }
    }
    if (!full)
        return true;
    for (const ScaleDef& def : scaleDef) {
        if (def.first != 0 && def.second != 0 && std::abs(def.distance) > kMinDistance)
            return true;
    }
    status = Trafo3DNoScaleDefinition;
    return false;
}

bool KaLokalSystemDef::Suggest(const KaPointList* list)
{
    const KaPoint* first = list ? list->First() : nullptr;
    if (!first)
        return false;
    origin = givenPoint = first->GetId();
    const KaPoint* second = first->NextConst();
    if (!second)
        return false;
    axisPoint = second->GetId();
    const KaPoint* third = second->NextConst();
    if (!third)
        return false;
    planePoint = third->GetId();
    return true;
}

void KaLokalSystemDef::SetInvalid()
{
    origin = axisPoint = planePoint = 0;
}

void KaLokalSystemDef::ClearScaleDef()
{
    for (ScaleDef& def : scaleDef)
        def = ScaleDef();
}

bool KaLokalSystemDef::IsUsedInDef(std::uint32_t id) const
{
    return id == origin || id == axisPoint || id == planePoint;
}

void KaLokalSystemDef::AdjustPlanebyAxisMode()
{
    if (axisMode == kAxisX && planeMode == kPlaneYZ)
        planeMode = kPlaneXY;
    else if (axisMode == kAxisY && planeMode == kPlaneXZ)
        planeMode = kPlaneXY;
    else if (axisMode == kAxisZ && planeMode == kPlaneXY)
        planeMode = kPlaneYZ;
}

int KaLokalSystemDef::Read(KaReaderObject* reader)
{
    KaStreamParser tokens = reader->GetStreamParser();
    KaLokalSystemDef read = *this;
    read.axisMode = static_cast<std::int32_t>(TakeInt(tokens));
    read.origin = TakeInt(tokens);
    read.axisPoint = TakeInt(tokens);
    read.planeMode = static_cast<std::int32_t>(TakeInt(tokens));
    read.planePoint = TakeInt(tokens);
    read.givenPoint = TakeInt(tokens);
    read.x = TakeNumber(tokens);
    read.y = TakeNumber(tokens);
    read.z = TakeNumber(tokens);
    for (int i = 0; i < kTextScaleDefs; ++i) {
        read.scaleDef[i].first = TakeInt(tokens);
        read.scaleDef[i].second = TakeInt(tokens);
        read.scaleDef[i].distance = TakeNumber(tokens);
    }
    *this = read;
    return 1;
}

std::ostream& KaLokalSystemDef::Write(std::ostream& os) const
{
    os << axisMode << " " << origin << " " << axisPoint << Kaendl;
    os << planeMode << " " << planePoint << " " << Kaendl;
    os << givenPoint << p16 << w16 << x << w16 << y << w16 << z << Kaendl;
    for (int i = 0; i < kTextScaleDefs; ++i) {
        if (i > 0)
            os << Kaendl;
        os << scaleDef[i].first << " " << scaleDef[i].second << w16 << scaleDef[i].distance;
    }
    return os;
}

bool KaLokalSystemDef::ReadV9(CZipWrapper* zip)
{
    if (!zip)
        return false;
    KaLokalSystemDef read;
    bool ok = zip->ReadValue(read.axisMode) && zip->ReadValue(read.origin) && zip->ReadValue(read.axisPoint)
              && zip->ReadValue(read.planeMode) && zip->ReadValue(read.planePoint)
              && zip->ReadValue(read.givenPoint) && zip->ReadValue(read.x) && zip->ReadValue(read.y)
              && zip->ReadValue(read.z);
    for (ScaleDef& def : read.scaleDef)
        ok = ok && zip->ReadValue(def.first) && zip->ReadValue(def.second) && zip->ReadValue(def.distance);
    if (!ok)
        return false;
    *this = read;
    return true;
}

bool KaLokalSystemDef::WriteV9(CZipWrapper* zip) const
{
    if (!zip)
        return false;
    bool ok = zip->WriteValue(axisMode) && zip->WriteValue(origin) && zip->WriteValue(axisPoint)
              && zip->WriteValue(planeMode) && zip->WriteValue(planePoint) && zip->WriteValue(givenPoint)
              && zip->WriteValue(x) && zip->WriteValue(y) && zip->WriteValue(z);
    for (const ScaleDef& def : scaleDef)
        ok = ok && zip->WriteValue(def.first) && zip->WriteValue(def.second) && zip->WriteValue(def.distance);
    return ok;
}
