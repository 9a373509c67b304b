// Plays a hostile CAD plug-in against a running main program and measures how long its window thread is held:
// a second thread knocks at the main program's front socket (where a later start asks it to come forward) every
// 20 ms, and the window thread answers a knock by taking and closing the connection. The longest wait for an
// answer is the longest time the window thread was not served.
//
//   kavemo_peer_attack --make-project PATH N    writes a project of N points at PATH (.vpx, .COO, .coo2)
//   kavemo_peer_attack ATTACK SECONDS           attacks for up to SECONDS through the user's standard socket
// ATTACK is one of
//   flood   asks for the station, never acknowledges the answer and sends refused messages back to back
//   nested  asks for the station, never acknowledges the answer, and asks again every 1.6 s, acknowledging each
//           nested answer just before it asks again
//   list    asks for the point list, reads all of it and never acknowledges it
// After SECONDS the peer stops attacking and only reads until it is dropped. Prints the longest wait for the
// window thread before the attack (one second of knocks) and from its start until the main program dropped the
// connection, when that was, and how many bytes the answers held.

#include "app/project/CVemoProject.h"
#include "core/util/KaTextCodec.h"
#include "tests/support/IpcBusyPeer.h"
#include "vemotools/ipc/KaIpcMessageId.h"
#include "vemotools/ipc/KaIpcSocketPath.h"
#include "vemotools/ipc/KaUniqueFd.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::IpcBusyPeer;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

KaUniqueFd Connect(const std::string& path, int flags)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    KaUniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0));
    if (!fd.IsOpen() || ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return KaUniqueFd();
    return fd;
}

// Knocks at the front socket until stopped; the longest wait for the window thread's answer, in seconds.
class Knocker {
public:
    explicit Knocker(std::string path) : m_path(std::move(path)), m_thread([this] { Run(); }) {}
    ~Knocker()
    {
        m_stop = true;
        m_thread.join();
    }
    // The longest wait since the last call, in seconds.
    double TakeLongest() { return m_longest.exchange(0) / 1e6; }

private:
    void Run()
    {
        while (!m_stop) {
            const Clock::time_point start = Clock::now();
            KaUniqueFd fd;
            // A full backlog refuses the connection: the window thread has not taken the knocks before.
            while (!m_stop && !(fd = Connect(m_path, 0)).IsOpen())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (pollfd answer{fd.Get(), POLLIN, 0}; !m_stop && ::poll(&answer, 1, 10) == 0;) {
            }
            const auto waited = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
            long long longest = m_longest;
            while (waited > longest && !m_longest.compare_exchange_weak(longest, waited)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    std::string m_path;
    std::atomic<bool> m_stop{false};
    std::atomic<long long> m_longest{0}; // microseconds
    std::thread m_thread;
};

int MakeProject(const char* path, int n)
{
    CVemoProject project(nullptr);
    KaPointList& points = *project.GetPointList();
    for (int i = 1; i <= n; ++i) {
        KaPoint point(static_cast<unsigned int>(i), 1000.0 + i * 0.037, 2000.0 - i * 0.011, 100.0 + (i % 700) * 0.001);
        point.SetName(L"P" + std::to_wstring(i));
        points.Add(point);
    }
    const std::wstring file = string2wstring(path);
    return project.Save(file.c_str(), true) == CVemoProject::SaveOk ? 0 : 1;
}

int Attack(const std::string& attack, double seconds)
{
    const std::string folder = KaIpcSocketPath::Folder();
    Knocker knocker(folder + "/kavemo-front.sock");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::printf("before: longest wait %.3f s\n", knocker.TakeLongest());

    KaUniqueFd socket = Connect(KaIpcSocketPath::Default(), 0);
    if (!socket.IsOpen()) {
        std::printf("cannot connect to %s\n", KaIpcSocketPath::Default().c_str());
        return 1;
    }
    IpcBusyPeer peer(socket.Get());
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::uint32_t sequence = 1;
    std::size_t answerBytes = 0;
    KaIpcFrame answer;
    if (attack == "flood") {
        peer.Write(IpcBusyPeer::Message(sequence++, KaIpcRequestStationPoint));
        while (Clock::now() < end && peer.Write(IpcBusyPeer::Message(sequence++, 999))) {
        }
    } else if (attack == "nested") {
        peer.Write(IpcBusyPeer::Message(sequence++, KaIpcRequestStationPoint));
        if (peer.NextMessage(answer)) {
            // The first answer is never acknowledged.
            for (Clock::time_point asked = Clock::now(); Clock::now() < end && !peer.Closed();) {
                std::this_thread::sleep_until(asked + std::chrono::milliseconds(1600));
                asked = Clock::now();
                if (!peer.Write(IpcBusyPeer::Message(sequence++, KaIpcRequestStationPoint))
                    || !peer.NextMessage(answer))
                    break;
                answerBytes += answer.payload.size();
                std::this_thread::sleep_until(asked + std::chrono::milliseconds(1590));
                peer.Write(IpcBusyPeer::Ack(answer));
            }
        }
    } else if (attack == "list") {
        peer.Write(IpcBusyPeer::Message(sequence++, KaIpcRequestPointList));
        if (peer.NextMessage(answer))
            answerBytes = answer.payload.size() + KaIpcFrame::kHeaderSize;
    } else {
        std::printf("unknown attack %s\n", attack.c_str());
        return 2;
    }
    // The attack is over; the peer goes on reading without answering until it is dropped.
    while (Clock::now() < end + std::chrono::seconds(60) && peer.Drain())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double dropped = Seconds(Clock::now() - start);
    // The knock that waited while the window thread was held is answered by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::printf("%s: %s after %.1f s, longest wait %.3f s, answers %zu bytes\n", attack.c_str(),
                peer.Closed() ? "dropped" : "still connected", dropped, knocker.TakeLongest(), answerBytes);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--make-project") == 0)
        return MakeProject(argv[2], std::atoi(argv[3]));
    if (argc == 3)
        return Attack(argv[1], std::atof(argv[2]));
    std::fprintf(stderr, "usage: kavemo_peer_attack --make-project PATH N | flood|nested|list SECONDS\n");
    return 2;
}
