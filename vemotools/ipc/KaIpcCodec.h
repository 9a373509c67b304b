#pragma once
// Payloads of the messages between the two programs: the core library's binary records of a point, a point
// list and a plane, four doubles for a station and one double for a reflector height, all little-endian.
// A decoder takes a payload only when it holds exactly one whole record.

#include "vemotools/VemoToolsExport.h"
#include "vemotools/ipc/KaVemoIpcStationPoint.h"

#include <optional>
#include <span>
#include <vector>

class KaPlane;
class KaPoint;
class KaPointList;

class VEMOTOOLS_API KaIpcCodec {
public:
    using Bytes = std::vector<unsigned char>;
    using Payload = std::span<const unsigned char>;

    static constexpr std::size_t kStationSize = 32;
    static constexpr std::size_t kReflHeightSize = 8;

    // Empty when the record cannot be written (larger than a record may be).
    static std::optional<Bytes> Encode(const KaPoint& point);
    static std::optional<Bytes> Encode(const KaPointList& list);
    static std::optional<Bytes> Encode(const KaPlane& plane);
    static Bytes Encode(const KaVemoIpcStationPoint& station);
    // The height in metres as the 8 bytes of the double.
    static Bytes EncodeReflHeight(double height);

    // False, the target unchanged, for a payload that is not exactly one whole record: a name without its end,
    // a count the payload cannot hold, a short or overlong payload.
    static bool Decode(Payload payload, KaPoint& point);
    // Replaces the list's points by the received ones.
    static bool Decode(Payload payload, KaPointList& list);
    static bool Decode(Payload payload, KaPlane& plane);
    static bool Decode(Payload payload, KaVemoIpcStationPoint& station);
    static bool DecodeReflHeight(Payload payload, double& height);
};
