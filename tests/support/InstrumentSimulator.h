#pragma once
// A total station on the master side of a pseudo-terminal: it reads the commands that arrive and answers
// the measurement requests as a Leica GeoCOM, a Trimble M5 or a Topcon instrument does.

#include "tests/support/PtyPair.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

class InstrumentSimulator {
public:
    enum class Protocol { GeoCom, TrimbleM5, Topcon };
    // What a request asks for.
    enum class Measure { Angles, Distance, All };

    // The values of the next replies: readings in gon, distance in metres.
    struct Reading {
        double hz = 100;
        double v = 100;
        double distance = 12.345;
        std::int32_t pointNumber = 1;
    };

    explicit InstrumentSimulator(Protocol protocol);
    ~InstrumentSimulator(); // stops answering
    InstrumentSimulator(const InstrumentSimulator&) = delete;
    InstrumentSimulator& operator=(const InstrumentSimulator&) = delete;

    bool Ok() const { return m_pty.Ok(); }
    // The port the program under test opens.
    const std::string& PortPath() const { return m_pty.SlavePath(); }

    void SetReading(const Reading& reading);
    // The return codes of the next GeoCOM measurement replies: communication code and RPC code (0 and 0 at
    // first, a successful measurement).
    void SetGeoComCodes(int communication, int rpc);
    // From now on the answers wait, as those of an instrument that answers late, until ReleaseAnswers sends
    // them in order and answers at once again.
    void HoldAnswers();
    // The number of answers sent.
    std::size_t ReleaseAnswers();
    // Answers waiting to be released.
    std::size_t HeldAnswers() const;
    // The line settings the program put in force on its side.
    bool GetLineSettings(termios& settings) const { return m_pty.GetLineSettings(settings); }

    // The reply to a request, as this instrument words it. A GeoCOM reply carries the request's transaction.
    static std::string Reply(Protocol protocol, Measure measure, const Reading& reading, std::int32_t transaction = 1);

    // Writes bytes to the line as the instrument would; false on time-out or after the hang-up.
    bool Send(std::string_view bytes);
    // Every byte received since the last ClearReceived.
    std::string Received() const;
    void ClearReceived();
    // Waits until the received bytes hold text; false on time-out.
    bool WaitForReceived(std::string_view text, std::chrono::milliseconds timeout) const;
    // Requests answered so far.
    int Answered() const { return m_answered; }
    // Bytes other than 0 written to the line so far, answers and Send alike.
    std::size_t BytesSent() const { return m_bytesSent; }
    // A request of a name this instrument does not know: it goes unanswered.
    std::string UnknownRequest() const { return m_protocol == Protocol::TrimbleM5 ? "NOP\r" : "NOP\r\n"; }

    // Stops answering and closes the line: the program's side sees the instrument go.
    void HangUp();

private:
    void Run();
    // Answers the complete requests at the start of m_pending and drops them.
    void AnswerRequests();
    void AnswerGeoCom(const std::string& line);
    void AnswerTrimble(const std::string& line);
    void AnswerTopcon(const std::string& block);
    void Answer(const std::string& reply);

    const Protocol m_protocol;
    PtyPair m_pty;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::string m_received;
    std::string m_pending; // bytes not yet taken as a request
    Reading m_reading;
    int m_communicationCode = 0;
    int m_rpcCode = 0;
    bool m_hold = false;             // guarded by m_writeLock
    std::vector<std::string> m_held; // answers held back, oldest first; guarded by m_writeLock
    Measure m_topconMeasure = Measure::All; // set by a Topcon "Z" block, carried out by its "C" block
    mutable std::mutex m_writeLock;
    // Writes bytes to the line and counts them; the caller holds m_writeLock.
    bool Write(std::string_view bytes);

    std::atomic<int> m_answered{0};
    std::atomic<std::size_t> m_bytesSent{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace testsupport
