#pragma once
// A message while an endpoint delivers it: the sender, the raw payload and the record decoded from it by the
// message id. The payload lives as long as the delivery.

#include "core/geometry/KaPlane.h"
#include "core/points/KaPointList.h"
#include "vemotools/VemoToolsExport.h"
#include "vemotools/ipc/KaVemoIpcStationPoint.h"

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <utility>

struct VEMOTOOLS_API KaIpcDelivery {
    KaIpcDelivery(pid_t sender, std::uint32_t id, std::span<const unsigned char> payload);

    // Decodes the payload by the id into the member the id names; false for an id of no known message and for
    // a payload that is not exactly what the id carries (a request carries none, a text whole UTF-16 units).
    bool Decode();

    pid_t sender;
    std::uint32_t id;
    std::span<const unsigned char> payload;

    KaPoint point;
    KaPointList list;
    KaPlane plane;
    KaVemoIpcStationPoint station;
    double reflHeight = 0; // metres
};

// Makes a delivery the endpoint's current one for a scope and restores the one before: deliveries nest when a
// handler sends and the send delivers an answer.
template <class Delivery>
class KaIpcDeliveryScope {
public:
    KaIpcDeliveryScope(Delivery*& current, Delivery& delivery)
        : m_current(current)
        , m_outer(std::exchange(current, &delivery))
    {
    }
    ~KaIpcDeliveryScope() { m_current = m_outer; }
    KaIpcDeliveryScope(const KaIpcDeliveryScope&) = delete;
    KaIpcDeliveryScope& operator=(const KaIpcDeliveryScope&) = delete;

private:
    Delivery*& m_current;
    Delivery* m_outer;
};
