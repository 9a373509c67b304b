/*
 * Turns values into message payloads and back. Points, point lists and planes go through their own
 * WriteV9 and ReadV9, run against a memory buffer by KaIpcRecordBuffer, while the station and the
 * reflector height are laid out here as plain doubles. Each decoder fills its target only after
 * the whole payload has proved good, so a caller can pass a live object and keep it on failure.
 */
#include "vemotools/ipc/KaIpcCodec.h"

#include "core/container/KaLittleEndian.h"
#include "core/geometry/KaPlane.h"
#include "core/points/KaPointList.h"
#include "vemotools/ipc/KaIpcRecordBuffer.h"

#include <algorithm>
#include <array>

namespace {

void Append(KaIpcCodec::Bytes& bytes, double value)
{
    const auto le = KaToLittleEndian(value);
    bytes.insert(bytes.end(), le.begin(), le.end());
}

double DoubleAt(KaIpcCodec::Payload payload, std::size_t index)
{
    // The index counts doubles, not bytes: index 3 reads bytes 24 to 31. Nothing is checked here,
    // so callers compare the payload size first.
    return KaFromLittleEndian<double>(payload.data() + 8 * index);
}

// Decodes into a fresh object and hands it over only when the payload was whole.
template <class T>
bool DecodeRecord(KaIpcCodec::Payload payload, T& target)
{
    T decoded;
    if (!KaIpcRecordBuffer::ReadWhole(payload, [&](CZipWrapper* zip) { return decoded.ReadV9(zip); }))
        return false;
    target = decoded;
    return true;
}

template <class T>
std::optional<KaIpcCodec::Bytes> EncodeRecord(const T& record)
{
    // Write runs this lambda twice, once to count and once to store, so WriteV9 has to produce the
    // same number of bytes both times.
    return KaIpcRecordBuffer::Write([&](CZipWrapper* zip) { return record.WriteV9(zip); });
}

} // namespace

std::optional<KaIpcCodec::Bytes> KaIpcCodec::Encode(const KaPoint& point) { return EncodeRecord(point); }

std::optional<KaIpcCodec::Bytes> KaIpcCodec::Encode(const KaPointList& list) { return EncodeRecord(list); }

std::optional<KaIpcCodec::Bytes> KaIpcCodec::Encode(const KaPlane& plane) { return EncodeRecord(plane); }

KaIpcCodec::Bytes KaIpcCodec::Encode(const KaVemoIpcStationPoint& station)
{
    Bytes bytes;
    bytes.reserve(kStationSize);
    // This order is the wire order that the station decoder reads back by index 0 to 3; four
    // doubles of 8 bytes fill kStationSize.
    for (const double value : {station.x, station.y, station.z, station.instrumentHeight})
        Append(bytes, value);
    return bytes;
}

KaIpcCodec::Bytes KaIpcCodec::EncodeReflHeight(double height)
{
    Bytes bytes;
    Append(bytes, height);
    return bytes;
}

bool KaIpcCodec::Decode(Payload payload, KaPoint& point) { return DecodeRecord(payload, point); }

bool KaIpcCodec::Decode(Payload payload, KaPointList& list)
{
    KaPointList decoded;
    if (!KaIpcRecordBuffer::ReadWhole(payload, [&](CZipWrapper* zip) { return decoded.ReadV9(zip); }))
        return false;
    // The caller's points go only now, after the payload was read to its end; clearing them
    // earlier would lose them on a bad payload.
    list.Destroy();
    decoded.MoveTo(&list);
    return true;
}

bool KaIpcCodec::Decode(Payload payload, KaPlane& plane) { return DecodeRecord(payload, plane); }

bool KaIpcCodec::Decode(Payload payload, KaVemoIpcStationPoint& station)
{
    if (payload.size() != kStationSize)
        return false;
    station = {DoubleAt(payload, 0), DoubleAt(payload, 1), DoubleAt(payload, 2), DoubleAt(payload, 3)};
    return true;
}

bool KaIpcCodec::DecodeReflHeight(Payload payload, double& height)
{
    if (payload.size() != kReflHeightSize)
        return false;
    height = DoubleAt(payload, 0);
    return true;
}
