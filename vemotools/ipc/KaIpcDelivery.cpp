/*
 * Sorts a received payload by its message id and checks that it has the form this id requires.
 * Records are decoded into the matching member through KaIpcCodec, whereas texts and requests are
 * only checked for size, so a text is read from the payload itself.
 */
#include "vemotools/ipc/KaIpcDelivery.h"

#include "vemotools/ipc/KaIpcCodec.h"
#include "vemotools/ipc/KaIpcMessageId.h"

KaIpcDelivery::KaIpcDelivery(pid_t sender, std::uint32_t id, std::span<const unsigned char> payload)
    : sender(sender)
    , id(id)
    , payload(payload)
{
}

bool KaIpcDelivery::Decode()
{
    switch (id) {
    case KaIpcString:
        // Each UTF-16 unit takes two bytes: 4 bytes pass, 5 fail, and an empty text passes.
        return payload.size() % 2 == 0;
    case KaIpcPoint:
        return KaIpcCodec::Decode(payload, point);
    case KaIpcPointList:
        return KaIpcCodec::Decode(payload, list);
    case KaIpcPlane:
        return KaIpcCodec::Decode(payload, plane);
    case KaIpcStation:
        return KaIpcCodec::Decode(payload, station);
    case KaIpcReflHeight:
        return KaIpcCodec::DecodeReflHeight(payload, reflHeight);
    case KaIpcRequestPointList:
    case KaIpcRequestCurrentPlane:
    case KaIpcRequestStationPoint:
    case KaIpcMeasureAll:
        return payload.empty();
    default:
        return false;
    }
}
