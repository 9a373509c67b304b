#include "drivers/leica/GeoComReply.h"
#include "drivers/common/InstrumentField.h"
#include "drivers/leica/CGeoComFormater.h"
#include "drivers/leica/CGeoComInterpreter.h"
#include "drivers/leica/CGeoComReporter.h"
#include "drivers/leica/CGeoComRPCStack.h"

#include <cstring>
#include <optional>

namespace geo_com_reply {
namespace {

constexpr int16_t kUndefined = 1; // RC_UNDEFINED: the reply tells nothing

enum class Kept { All, AnglesOnly, Nothing };

// What the return code of a measurement reply leaves valid, as the published GeoCOM return codes define it:
// warnings keep every value, some codes the angles only, every error none.
Kept KeptByReturnCode(int16_t rpcCode)
{
    switch (rpcCode) {
    case 0:    // RC_OK
    case 1283: // TMC_NO_FULL_CORRECTION: measured without every correction
    case 1284: // TMC_ACCURACY_GUARANTEE: accuracy not guaranteed
        return Kept::All;
    case 1285: // TMC_ANGLE_OK
    case 1288: // TMC_ANGLE_NO_FULL_CORRECTION
    case 1289: // TMC_ANGLE_ACCURACY_GUARANTEE
        return Kept::AnglesOnly;
    default:
        return Kept::Nothing;
    }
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
} // namespace geo_com_reply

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
    if (!reply.Parse(text) || reply.CommunicationCode() == geo_com_reply::kUndefined ||
        reply.RpcCode() == geo_com_reply::kUndefined)
        return 0;
    const int32_t id = reply.TransactionId();
    if (id != 0 && pending.IsGivenUp(id)) {
        // The answer to a request the program gave up: not a measurement any more, whatever it holds.
        if (pending.Pop(id) == CGeoComFormater::kMeasDistanceAngle)
            record.flags = vemo::kLateAnswer;
        return 0;
    }
    const int32_t awaited = id != 0 ? pending.Pop(id) : 0;
    reporter.Report(reply.CommunicationCode());
    reporter.Report(reply.RpcCode());

    if (awaited != CGeoComFormater::kMeasDistanceAngle)
        return 0;
    record.flags = vemo::kAnswersRequest;
    const geo_com_reply::Kept kept = geo_com_reply::KeptByReturnCode(reply.RpcCode());
    const auto& values = reply.Values();
    // After a communication error nothing of the reply is valid.
    if (reply.CommunicationCode() != 0 || kept == geo_com_reply::Kept::Nothing || values.size() < 4)
        return 0;
    const std::optional<int32_t> mode = ReadInstrumentInteger(values[3]);
    uint32_t flags = mode ? geo_com_reply::FlagsOfDistanceMode(*mode) : 0;
    if (kept == geo_com_reply::Kept::AnglesOnly)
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
    record.flags |= flags;
    return vemo::kConverted;
}
