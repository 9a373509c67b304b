// Latency of the instrument link: from the last byte of an instrument reply written on a pseudo-terminal to the
// "KaVemoDataPacket" message posted for the measurement made of it, through the Trimble M5 driver. Reports the
// median and the worst of all replies.

#include "app/instrument/CVemoDriver.h"
#include "app/instrument/KaTheodolit.h"
#include "core/util/KaTextCodec.h"
#include "platform/Windows.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TempRegistry.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Takes the time of every message posted, in place of the user interface's dispatcher.
class PostClock {
public:
    PostClock()
        : m_previous(kaplat::Windows::SetDispatcher([this](kaplat::PostedMessage) {
            const auto now = Clock::now();
            {
                std::lock_guard lock(m_lock);
                m_posted.push_back(now);
            }
            m_changed.notify_all();
            return true;
        }))
    {
    }
    ~PostClock() { kaplat::Windows::SetDispatcher(m_previous); }
    PostClock(const PostClock&) = delete;
    PostClock& operator=(const PostClock&) = delete;

    // The time of the next message, waiting at most a second for it.
    Clock::time_point Next()
    {
        std::unique_lock lock(m_lock);
        if (!m_changed.wait_for(lock, std::chrono::seconds(1), [&] { return !m_posted.empty(); }))
            throw std::runtime_error("no message posted");
        const Clock::time_point posted = m_posted.front();
        m_posted.clear();
        return posted;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Clock::time_point> m_posted;
    kaplat::Windows::Dispatcher m_previous;
};

void ReplyToPostedMessage(benchmark::State& state)
{
    kasotest::TempRegistry registry;
    testsupport::PtyPair pty;
    PostClock posts;
    CVemoDriver driver(string2wstring(DRV_TRIMBLE));
    KaTheodolit instrument(&driver);
    const auto window = kaplat::Windows::Create([](uint32_t, kaplat::WParam, kaplat::LParam) { return 0; });
    instrument.SetReceiver(window);
    if (!pty.Ok() || !driver.IsValid() || instrument.Connect(string2wstring(pty.SlavePath())) != 0) {
        state.SkipWithError("no instrument link");
        return;
    }

    // An M5 record; its last byte is the terminator that completes it.
    const std::string reply = "For M5|IP 1001|Hz 123.4567 gon|V1 98.7654 gon|SD 12.345|\r";
    const std::string body = reply.substr(0, reply.size() - 1);
    const std::string last = reply.substr(reply.size() - 1);
    std::vector<double> latencies;
    for (auto _ : state) {
        if (!pty.Write(body, milliseconds(1000))) {
            state.SkipWithError("write failed");
            break;
        }
        // The link has taken the body, so only the last byte is on its way.
        const auto deadline = Clock::now() + milliseconds(1000);
        while (instrument.GetCount() < static_cast<std::int32_t>(body.size()) && Clock::now() < deadline) {
        }
        const auto written = Clock::now();
        pty.Write(last, milliseconds(1000));
        const auto posted = posts.Next();
        const double seconds = std::chrono::duration<double>(posted - written).count();
        state.SetIterationTime(seconds);
        latencies.push_back(seconds * 1e6);
        instrument.DiscardMeasurements();
    }
    instrument.Disconnect();
    kaplat::Windows::Destroy(window);

    if (latencies.empty())
        return;
    std::sort(latencies.begin(), latencies.end());
    state.counters["median_us"] = latencies[latencies.size() / 2];
    state.counters["worst_us"] = latencies.back();
}

BENCHMARK(ReplyToPostedMessage)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
