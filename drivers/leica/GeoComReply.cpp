#include "drivers/leica/GeoComReply.h"
#include "drivers/common/InstrumentField.h"
#include "drivers/common/VemoRecordCheck.h"
#include "drivers/leica/CGeoComFormater.h"
#include "drivers/leica/CGeoComInterpreter.h"
#include "drivers/leica/CGeoComReporter.h"
#include "drivers/leica/CGeoComRPCStack.h"

#include <cstring>
#include <optional>
#include <string>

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
    if (!reply.Parse(text))
        return 0;
    const int32_t id = reply.TransactionId();
    if (id != 0 && pending.IsGivenUp(id)) {
        // The answer to a request the program gave up: not a measurement any more, whatever it holds.
        if (pending.Pop(id) == CGeoComFormater::kMeasDistanceAngle)
            record.flags = vemo::kLateAnswer;
        return 0;
    }
    // A reply answers its request whatever its return codes say; they are told as they are.
    const int32_t awaited = id != 0 ? pending.Pop(id) : 0;
    reporter.Report(reply.CommunicationCode());
    reporter.Report(reply.RpcCode());

    if (awaited != CGeoComFormater::kMeasDistanceAngle)
        return 0;
    record.flags = vemo::kAnswersRequest;
    const geo_com_reply::Kept kept = geo_com_reply::KeptByReturnCode(reply.RpcCode());
    // After a communication error nothing of the reply is valid; the return codes were told.
    if (reply.CommunicationCode() != 0 || reply.RpcCode() == geo_com_reply::kUndefined ||
        kept == geo_com_reply::Kept::Nothing)
        return 0;
    const auto& values = reply.Values();
    const std::optional<int32_t> mode = values.size() >= 4 ? ReadInstrumentInteger(values[3]) : std::nullopt;
    uint32_t flags = mode ? geo_com_reply::FlagsOfDistanceMode(*mode) : 0;
    if (!flags) {
        // A successful reply without a measurement: told with what it held.
        std::string sent;
        for (const std::string& value : values)
            sent += (sent.empty() ? "" : ",") + value;
        while (!sent.empty() && (sent.back() == '\r' || sent.back() == '\n'))
            sent.pop_back();
        VemoRecordCheck::RefuseUnreadable(record, 0, sent.empty() ? std::string_view("-") : std::string_view(sent));
        return 0;
    }
    if (kept == geo_com_reply::Kept::AnglesOnly)
        flags &= ~vemo::kHasSlopeDistance;
    // A field that is no number gives no value and is told; the record keeps the others.
    const std::optional<double> hz = ReadInstrumentNumber(values[0]);
    const std::optional<double> v = ReadInstrumentNumber(values[1]);
    const std::optional<double> distance = ReadInstrumentNumber(values[2]);
    const struct {
        uint32_t flag;
        const std::optional<double>& value;
        const std::string& sent;
        const char* name;
    } fields[] = {{vemo::kHasHz, hz, values[0], "Hz "},
                  {vemo::kHasV, v, values[1], "V "},
                  {vemo::kHasSlopeDistance, distance, values[2], "SD "}};
    for (const auto& field : fields) {
        if ((flags & field.flag) && !field.value) {
            flags &= ~field.flag;
            VemoRecordCheck::RefuseUnreadable(record, field.flag, field.name + field.sent);
        }
    }
    if (flags & vemo::kHasHz)
        record.hz = vemo::HzFromReading(*hz);
    if (flags & vemo::kHasV)
        record.v = *v;
    if (flags & vemo::kHasSlopeDistance)
        record.slopeDistance = *distance;
    record.flags |= flags;
    return flags ? vemo::kConverted : 0;
}
