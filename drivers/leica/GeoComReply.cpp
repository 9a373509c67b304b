#include "drivers/leica/GeoComReply.h"
#include "drivers/common/InstrumentField.h"
#include "drivers/leica/CGeoComFormater.h"
#include "drivers/leica/CGeoComInterpreter.h"
#include "drivers/leica/CGeoComReporter.h"
#include "drivers/leica/CGeoComRPCStack.h"

#include <cstring>
#include <optional>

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
    const std::optional<int32_t> mode = ReadInstrumentInteger(values[3]);
    uint32_t flags = mode ? FlagsOfDistanceMode(*mode) : 0;
    if (OnlyAnglesValid(reply.RpcCode()))
        flags &= ~vemo::kHasSlopeDistance;
    // A field that is no number gives no value: the record keeps the others.
    const std::optional<double> hz = ReadInstrumentNumber(values[0]);
    const std::optional<double> v = ReadInstrumentNumber(values[1]);
    const std::optional<double> distance = ReadInstrumentNumber(values[2]);
    if (!hz)
        flags &= ~vemo::kHasHz;
    if (!v)
        flags &= ~vemo::kHasV;
    if (!distance)
        flags &= ~vemo::kHasSlopeDistance;
    if (!flags)
        return 0;
    if (flags & vemo::kHasHz)
        record.hz = vemo::HzFromReading(*hz);
    if (flags & vemo::kHasV)
        record.v = *v;
    if (flags & vemo::kHasSlopeDistance)
        record.slopeDistance = *distance;
    record.flags = flags;
    return vemo::kConverted;
}
