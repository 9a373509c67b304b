// Point messages from the plug-in's endpoint to the main program's, ten thousand in a row, each send returning
// after the main program handled the point. The main program's endpoint runs on a thread of its own, as it runs
// in a process of its own. Reports messages per second and the median round trip.
// PointListDecode: the bytes per second at which a receiver decodes a large point list; a send's allowance for a
// large payload (KaIpcChannel::kSlowBytesPerSecond) is meant to be several times below it.

#include "core/objects/Link.h"
#include "core/objects/LinkHdl.h"
#include "tests/support/ScopedTempFolder.h"
#include "vemotools/ipc/CKaVemoIpc.h"
#include "vemotools/ipc/KaIpcChannel.h"
#include "vemotools/ipc/KaIpcCodec.h"
#include "vemotools/ipc/KasoIpcComm.h"

#include <benchmark/benchmark.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class PointCounter : public LinkHdl {
public:
    std::int32_t OnPoint(void* endpoint)
    {
        received += static_cast<CKaVemoIpc*>(endpoint)->GetReceivedCoord() != nullptr;
        return 0;
    }
    long received = 0;
};

void PointMessages(benchmark::State& state)
{
    ScopedTempFolder folder;
    const std::wstring socketPath = string2wstring(folder.Path("ipc.sock"));
    CKaVemoIpc main(socketPath.c_str());
    PointCounter counter;
    main.SetRcvCoordLink(Link(&counter, &PointCounter::OnPoint));
    std::atomic<bool> stop{false};
    std::thread mainLoop([&] {
        while (!stop) {
            pollfd ready{main.GetDescriptor(), POLLIN, 0};
            if (::poll(&ready, 1, 20) == 1)
                main.DispatchReady();
        }
    });

    KasoIpcComm plugin(KasoChannelClient, socketPath.c_str());
    KaPoint point(1, 1000.125, 2000.25, 101.5);
    point.SetName(L"T\u00fcre");
    std::vector<double> roundTrips;
    roundTrips.reserve(static_cast<std::size_t>(state.max_iterations));
    bool delivered = true;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        delivered = plugin.SendMessageW(point) && delivered;
        roundTrips.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        point.SetId(point.GetId() + 1);
    }
    stop = true;
    mainLoop.join();

    if (!delivered || counter.received != state.iterations()) {
        state.SkipWithError("not every point was handled");
        return;
    }
    std::nth_element(roundTrips.begin(), roundTrips.begin() + roundTrips.size() / 2, roundTrips.end());
    state.SetItemsProcessed(state.iterations());
    state.counters["median_round_trip_us"] = roundTrips[roundTrips.size() / 2];
}

void PointListDecode(benchmark::State& state)
{
    KaPointList list;
    for (int i = 1; i <= 200000; ++i) {
        KaPoint point(static_cast<unsigned int>(i), 1000.0 + i * 0.037, 2000.0 - i * 0.011, 100.0 + (i % 700) * 0.001);
        point.SetName(L"P" + std::to_wstring(i));
        list.Add(point);
    }
    const auto payload = KaIpcCodec::Encode(list);
    if (!payload) {
        state.SkipWithError("not encoded");
        return;
    }
    for (auto _ : state) {
        KaPointList decoded;
        benchmark::DoNotOptimize(KaIpcCodec::Decode(std::span<const unsigned char>(*payload), decoded));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload->size()));
    state.counters["allowance_bytes_per_second"] = static_cast<double>(KaIpcChannel::kSlowBytesPerSecond);
}

BENCHMARK(PointListDecode)->Unit(benchmark::kMillisecond);

BENCHMARK(PointMessages)->Iterations(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
