/*
 * Plays a measuring instrument on a pseudo-terminal with a thread of its own. Run collects the
 * incoming bytes, AnswerRequests cuts them into requests, and the handler for the protocol words a
 * reply from m_reading and passes it to Answer, which sends it or holds it back. m_lock guards the
 * received bytes and the reply settings, m_writeLock the line and the held answers. The handlers
 * release the first before Answer takes the second, so a slow write does not block a test that
 * changes the reading.
 */
#include "InstrumentSimulator.h"

#include "tests/support/WaitUntil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testsupport {
namespace {

constexpr char kEtx = '\x03';
// A half circle is 200 gon, so 100 gon become 1.570796 radians.
constexpr double kGonToRadians = M_PI / 200;
constexpr std::chrono::milliseconds kPoll(10);

// The line without the blanks, line ends and ETX around it.
std::string Trimmed(const std::string& line)
{
    // Trimming also removes the line feed that a CR LF sender leaves at the start of the next
    // request when requests are cut at CR.
    const auto first = line.find_first_not_of(" \r\n\x03");
    if (first == std::string::npos)
        return {};
    const auto last = line.find_last_not_of(" \r\n\x03");
    return line.substr(first, last - first + 1);
}

// A distance mode of the GeoCOM measurement request with a distance in it.
bool GeoComModeMeasuresDistance(int mode)
{
    return mode == 2 || mode == 3 || mode == 4 || mode == 7;
}

// A value of a GeoCOM reply: six decimals, and odd values (1e300, nan) as C writes them.
std::string GeoComValue(double value)
{
    char text[64];
    // A nan fails the comparison and so takes the second format. With six decimals 1e300 would
    // need over 300 characters and be cut off by the buffer.
    std::snprintf(text, sizeof text, std::fabs(value) < 1e6 ? "%.6f" : "%.10g", value);
    return text;
}

// The default reading with transaction 1 and mode 2 gives
// "%R1P,0,1:0,1.570796,1.570796,12.345000,2". In a mode without distance the field stays in place
// as 0.000000.
std::string GeoComMeasurement(const InstrumentSimulator::Reading& reading, std::int32_t transaction, int mode,
                              int communicationCode = 0, int rpcCode = 0)
{
    char head[64];
    std::snprintf(head, sizeof head, "%%R1P,%d,%d:%d,", communicationCode, transaction, rpcCode);
    return head + GeoComValue(reading.hz * kGonToRadians) + "," + GeoComValue(reading.v * kGonToRadians) + "," +
           GeoComValue(GeoComModeMeasuresDistance(mode) ? reading.distance : 0.0) + "," + std::to_string(mode) +
           "\r\n";
}

std::string TrimbleM5Line(const InstrumentSimulator::Reading& reading, bool withDistance)
{
    char text[160];
    int n = std::snprintf(text, sizeof text, "For M5|IP %d|Hz %.4f gon|V1 %.4f gon", reading.pointNumber, reading.hz,
                          reading.v);
    if (withDistance)
        n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), "|SD %.3f", reading.distance);
    // Each block of an M5 record ends with a bar.
    return std::string(text, static_cast<std::size_t>(n)) + "|\r\n";
}

// Seven digits of an angle in gon: three whole, four of the fraction.
std::string TopconAngle(double gon)
{
    char text[16];
    // 100 gon become "1000000" and -12.5 gon "0125000": the sign is dropped here and the frame
    // writes that of hz itself. The remainder keeps the width at seven digits, so 1000 gon wrap to
    // "0000000".
    std::snprintf(text, sizeof text, "%07ld", std::lround(std::fabs(gon) * 10000) % 10000000);
    return text;
}

std::string TopconFrame(const InstrumentSimulator::Reading& reading, bool withDistance)
{
    const char sign = reading.hz < 0 ? '-' : '+';
    std::string frame;
    if (withDistance) {
        char distance[16];
        // Millimetres in nine digits: 12.345 m become "000012345".
        std::snprintf(distance, sizeof distance, "%09ld", std::lround(reading.distance * 1000) % 1000000000);
        frame = std::string("?") + distance + "m" + TopconAngle(reading.v) + sign + TopconAngle(reading.hz) + "g" +
                std::string(21, '0');
    } else {
        frame = "<" + TopconAngle(reading.v) + sign + TopconAngle(reading.hz) + "00000" + "g" + "000";
    }
    return frame + kEtx + "\r\n";
}

} // namespace

InstrumentSimulator::InstrumentSimulator(Protocol protocol) : m_protocol(protocol)
{
    if (m_pty.Ok())
        m_thread = std::thread([this] { Run(); });
}

InstrumentSimulator::~InstrumentSimulator()
{
    // The thread uses the other members, so it must have ended before they are destroyed. It tests
    // the flag between reads, which are given a wait of kPoll.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
}

void InstrumentSimulator::SetReading(const Reading& reading)
{
    std::lock_guard lock(m_lock);
    m_reading = reading;
}

void InstrumentSimulator::SetGeoComCodes(int communication, int rpc)
{
    std::lock_guard lock(m_lock);
    m_communicationCode = communication;
    m_rpcCode = rpc;
}

void InstrumentSimulator::HoldAnswers()
{
    std::lock_guard lock(m_writeLock);
    m_hold = true;
}

std::size_t InstrumentSimulator::ReleaseAnswers()
{
    // The lock is kept for the whole release, so a new answer cannot overtake the held ones. An
    // answer that cannot be written is dropped and not counted.
    std::lock_guard lock(m_writeLock);
    m_hold = false;
    std::size_t sent = 0;
    for (const std::string& answer : m_held) {
        if (Write(answer)) {
            ++m_answered;
            ++sent;
        }
    }
    m_held.clear();
    return sent;
}

std::size_t InstrumentSimulator::HeldAnswers() const
{
    std::lock_guard lock(m_writeLock);
    return m_held.size();
}

std::string InstrumentSimulator::Reply(Protocol protocol, Measure measure, const Reading& reading,
                                       std::int32_t transaction)
{
    // Only Angles leaves the distance out; Distance and All give the same reply.
    const bool withDistance = measure != Measure::Angles;
    switch (protocol) {
    case Protocol::GeoCom:
        return GeoComMeasurement(reading, transaction, withDistance ? 2 : 1);
    case Protocol::TrimbleM5:
        return TrimbleM5Line(reading, withDistance);
    case Protocol::Topcon:
        return TopconFrame(reading, withDistance);
    }
    return {};
}

bool InstrumentSimulator::Send(std::string_view bytes)
{
    std::lock_guard lock(m_writeLock);
    return Write(bytes);
}

bool InstrumentSimulator::Write(std::string_view bytes)
{
    const bool written = m_pty.Write(bytes, kPatience);
    if (written)
        m_bytesSent += bytes.size() - static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\0'));
    return written;
}

std::string InstrumentSimulator::Received() const
{
    std::lock_guard lock(m_lock);
    return m_received;
}

void InstrumentSimulator::ClearReceived()
{
    std::lock_guard lock(m_lock);
    // m_pending is left alone, so a request still incomplete at this point is answered once its
    // end arrives.
    m_received.clear();
}

bool InstrumentSimulator::WaitForReceived(std::string_view text, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_lock);
    // The condition is tested before the first wait, so text that has already arrived returns at
    // once.
    return m_changed.wait_for(lock, timeout, [&] { return m_received.find(text) != std::string::npos; });
}

void InstrumentSimulator::HangUp()
{
    // The thread is joined before the master closes, so it cannot read from a closed line. The
    // lock lets a Send in progress finish first.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_writeLock);
    m_pty.CloseMaster();
}

void InstrumentSimulator::Run()
{
    while (!m_stop) {
        const std::string bytes = m_pty.ReadSome(kPoll);
        if (bytes.empty())
            continue;
        {
            std::lock_guard lock(m_lock);
            m_received += bytes;
            m_pending += bytes;
        }
        m_changed.notify_all();
        AnswerRequests();
    }
}

void InstrumentSimulator::AnswerRequests()
{
    // GeoCOM requests and Topcon blocks end with CR LF, M5 commands with CR.
    const char end = m_protocol == Protocol::TrimbleM5 ? '\r' : '\n';
    for (;;) {
        std::string request;
        {
            // The lock covers only the cutting, because the handlers take it again and a
            // std::mutex must not be locked twice by one thread. An incomplete tail stays in
            // m_pending for the next read.
            std::lock_guard lock(m_lock);
            const auto at = m_pending.find(end);
            if (at == std::string::npos)
                return;
            request = Trimmed(m_pending.substr(0, at));
            m_pending.erase(0, at + 1);
        }
        switch (m_protocol) {
        case Protocol::GeoCom:
            AnswerGeoCom(request);
            break;
        case Protocol::TrimbleM5:
            AnswerTrimble(request);
            break;
        case Protocol::Topcon:
            AnswerTopcon(request);
            break;
        }
    }
}

void InstrumentSimulator::AnswerGeoCom(const std::string& line)
{
    // "%R1Q,<rpc>,<transaction>:<parameters>"
    int rpc = 0, transaction = 0, consumed = 0;
    // sscanf does not count %n in its result, so consumed stays 0 if the colon is missing and the
    // line is ignored. For "%R1Q,17017,5:2" it is 13, the index of the mode.
    if (std::sscanf(line.c_str(), "%%R1Q,%d,%d:%n", &rpc, &transaction, &consumed) != 2 || consumed == 0)
        return;
    // Other requests get a bare reply with zero codes and their own transaction, as "%R1P,0,7:0";
    // the codes from SetGeoComCodes affect measurements only.
    if (rpc != 17017) {
        Answer("%R1P,0," + std::to_string(transaction) + ":0\r\n");
        return;
    }
    const int mode = std::atoi(line.c_str() + consumed);
    std::string reply;
    {
        std::lock_guard lock(m_lock);
        reply = GeoComMeasurement(m_reading, transaction, mode, m_communicationCode, m_rpcCode);
    }
    Answer(reply);
}

void InstrumentSimulator::AnswerTrimble(const std::string& command)
{
    Measure measure;
    if (command == "FMW")
        measure = Measure::Angles;
    else if (command == "FMD")
        measure = Measure::Distance;
    else if (command == "FMS")
        measure = Measure::All;
    else
        return;
    std::string reply;
    {
        std::lock_guard lock(m_lock);
        reply = Reply(m_protocol, measure, m_reading);
    }
    Answer(reply);
}

void InstrumentSimulator::AnswerTopcon(const std::string& block)
{
    // "Z10" asks for angles, "Z34" for angles and distance; the "C" block that follows starts it.
    std::string reply;
    {
        std::lock_guard lock(m_lock);
        // Only the start of a block is compared, so further characters after the code do no harm.
        // The choice persists, and each later "C" block repeats it until another "Z" block changes
        // it.
        if (block.rfind("Z10", 0) == 0)
            m_topconMeasure = Measure::Angles;
        else if (block.rfind("Z34", 0) == 0)
            m_topconMeasure = Measure::All;
        if (block.empty() || block[0] != 'C')
            return;
        reply = Reply(m_protocol, m_topconMeasure, m_reading);
    }
    Answer(reply);
}

void InstrumentSimulator::Answer(const std::string& reply)
{
    std::lock_guard lock(m_writeLock);
    // A held answer is not counted in m_answered until ReleaseAnswers has written it.
    if (m_hold) {
        m_held.push_back(reply);
        return;
    }
    Write(reply);
    ++m_answered;
}

} // namespace testsupport
