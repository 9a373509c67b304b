#include "drivers/leica/GeoComReply.h"
#include "core/util/KaNumberText.h"
#include "drivers/leica/CGeoComFormater.h"
#include "drivers/leica/CGeoComInterpreter.h"
#include "drivers/leica/CGeoComReporter.h"
#include "drivers/leica/CGeoComRPCStack.h"

#include <cstring>

namespace {

constexpr int16_t kUndefined = 1; // RC_UNDEFINED: the reply tells nothing

// Return codes of a measurement whose angles are valid but whose distance is not.
bool OnlyAnglesValid(int16_t rpcCode)
{
    return rpcCode == 1285     // TMC_ANGLE_OK
           || rpcCode == 1288  // TMC_ANGLE_NO_FULL_CORRECTION
           || rpcCode == 1289; // TMC_ANGLE_ACCURACY_GUARANTEE
}

// The fields the distance mode of a measurement reply makes valid.
uint32_t FlagsOfDistanceMode(int mode)
{
    switch (mode) {
    case 1: // angles only
        return vemo::kHasHz | vemo::kHasV;
    case 2:
    case 3:
    case 4:
    case 7:
        return vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance;
    default: // no measurement, clear or stop tracking
        return 0;
    }
}

} // namespace

bool IsGeoComReply(const char* text)
{
    if (!text || std::strlen(text) <= 4)
        return false;
    const char* percent = std::strchr(text, '%');
    const char* comma = std::strchr(text, ',');
    const char* colon = std::strchr(text, ':');
    return percent && comma && colon && percent < comma && comma < colon;
}

int32_t ParseGeoComReply(const char* text, MeasurementRecord& record, CGeoComRPCStack& pending,
                         const CGeoComReporter& reporter)
{
    record.flags = 0;
    CGeoComInterpreter reply;
    if (!reply.Parse(text) || reply.CommunicationCode() == kUndefined || reply.RpcCode() == kUndefined)
        return 0;
    const int32_t awaited = reply.TransactionId() != 0 ? pending.Pop(reply.TransactionId()) : 0;
    reporter.Report(reply.CommunicationCode());
    reporter.Report(reply.RpcCode());

    const auto& values = reply.Values();
    if (awaited != CGeoComFormater::kMeasDistanceAngle || values.size() < 4)
        return 0;
    uint32_t flags = FlagsOfDistanceMode(KaAtoi(values[3].c_str()));
    if (OnlyAnglesValid(reply.RpcCode()))
        flags &= ~vemo::kHasSlopeDistance;
    if (!flags)
        return 0;
    record.hz = vemo::HzFromReading(KaAtof(values[0].c_str()));
    record.v = KaAtof(values[1].c_str());
    if (flags & vemo::kHasSlopeDistance)
        record.slopeDistance = KaAtof(values[2].c_str());
    record.flags = flags;
    return vemo::kConverted;
}
