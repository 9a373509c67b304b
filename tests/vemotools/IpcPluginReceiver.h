/*
 * Construction hooks one handler per kind of delivery to the endpoint. When something arrives, the
 * handler gets the endpoint itself as its untyped argument, fetches the data from it and stores
 * the result in a public member for the test to inspect. The links point back to this object, so
 * it has to stay in place for as long as the endpoint may deliver.
 */
#pragma once
// The CAD plug-in's controller in a test: records what the plug-in's endpoint delivers through its Links.

#include "core/geometry/KaPlane.h"
#include "core/objects/LinkHdl.h"
#include "core/points/KaPointList.h"
#include "vemotools/ipc/KasoIpcComm.h"

#include <optional>
#include <vector>

namespace ipctest {

// The controller's part: records what the endpoint delivers through its Links.
class PluginReceiver : public LinkHdl {
public:
    explicit PluginReceiver(KasoIpcComm& ipc)
    {
        ipc.SetLink(KasoLinkCoord, Link(this, &PluginReceiver::OnCoord));
        ipc.SetLink(KasoLinkCoordList, Link(this, &PluginReceiver::OnCoordList));
        ipc.SetLink(KasoLinkPlane, Link(this, &PluginReceiver::OnPlane));
        ipc.SetLink(KasoLinkStationPoint, Link(this, &PluginReceiver::OnStation));
        ipc.SetLink(KasoLinkReflHeight, Link(this, &PluginReceiver::OnHeight));
    }

    std::vector<KaPoint> points;
    KaPointList list;
    int lists = 0;
    std::optional<KaPlane> plane;
    KaVemoIpcStationPoint station;
    int stations = 0;
    std::vector<double> heights;

private:
    static KasoIpcComm& Ipc(void* endpoint) { return *static_cast<KasoIpcComm*>(endpoint); }

    std::int32_t OnCoord(void* endpoint)
    {
        KaPoint point;
        if (!Ipc(endpoint).GetRecKaPoint(point))
            return 0;
        points.push_back(point);
        return 1;
    }
    // The counter rises only when the list could be fetched, while the return value is 1 in both
    // cases, unlike in the handlers for points, planes and stations.
    std::int32_t OnCoordList(void* endpoint)
    {
        if (Ipc(endpoint).GetRecKaCoordList(list))
            ++lists;
        return 1;
    }
    std::int32_t OnPlane(void* endpoint)
    {
        // Fetching into a local first means a failed fetch leaves the last recorded plane
        // untouched.
        KaPlane received;
        if (!Ipc(endpoint).GetRecPlane(received))
            return 0;
        plane = received;
        return 1;
    }
    std::int32_t OnStation(void* endpoint)
    {
        const bool copied = Ipc(endpoint).GetRecStationPoint(station);
        // The bool adds 1 or 0, so only stations that were fetched are counted.
        stations += copied;
        return copied;
    }
    std::int32_t OnHeight(void* endpoint)
    {
        heights.push_back(Ipc(endpoint).GetRecReflHeight());
        return 1;
    }
};

} // namespace ipctest
