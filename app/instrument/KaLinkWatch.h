#pragma once
// Watches the link for the failures a user must hear of: a request the instrument does not answer within the
// wait time, and a line that goes away (the device unplugged). A request that waited too long is given up:
// what arrives afterwards is late. The watch also keeps the replies worth telling (a late answer ignored, a
// reply refused) until they are told. The user-interface thread says what it asked for; the communication
// thread says what arrived and looks at the clock; both may call at any time.

#include "core/util/KaClock.h"
#include "drivers/common/VemoApi.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class KaLinkWatch {
public:
    enum class State { Ok, NoAnswer, DeviceGone };

    // A reply worth a line of its own in the message window.
    enum class Notice {
        None,
        LateAnswerIgnored, // the answer to a given-up request, known by its transaction, was not taken
        ValuesRefused,     // a reply held impossible values; nothing of it was taken
    };

    // One failure or notice: what happened; for NoAnswer the driver's command type that had no answer and how
    // long it was waited for; for a notice (state Ok) the record as the driver left it.
    struct Fault {
        State state = State::Ok;
        std::uint32_t command = 0;
        std::chrono::milliseconds waited{0};
        Notice notice = Notice::None;
        MeasurementRecord record{};
    };

    // What a record that arrived was.
    struct Arrival {
        bool late = false;         // it came after a request was given up and may answer that one
        bool endsNoAnswer = false; // the instrument answers again
    };

    // The wait time for an answer; by default long enough for a distance measured without a reflector.
    static constexpr std::chrono::milliseconds DefaultAnswerTimeout{10000};

    void SetAnswerTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds GetAnswerTimeout() const;

    // A fresh line: nothing waited for, no failure.
    void Reset();
    // The request for command went out at now and waits for an answer.
    void Requested(std::uint32_t command, KaClock::TimePoint now);
    // A record arrived. One the driver matched to its request by the request's transaction answers that
    // request, and no earlier one will be answered any more. Any other record answers the oldest request
    // waiting, and it is late when a request was given up before it and has had no record since.
    Arrival RecordArrived(bool byTransaction);
    // The answer to a given-up request arrived, known by its transaction, and was not taken. True when that
    // ends a NoAnswer state.
    bool LateAnswerArrived();
    // True when the oldest request has waited longer than the wait time: that is a failure, and the requests
    // waiting are given up.
    bool Check(KaClock::TimePoint now);
    // Keeps a notice to be told with the failures.
    void Tell(Notice notice, const MeasurementRecord& record);
    // True when the line has just gone away (a failure); false when that is known already.
    bool LineGone();

    State GetState() const;
    bool IsWaiting() const;
    // The failures since the last call, oldest first.
    std::vector<Fault> TakeFaults();
    bool HasFaults() const;

private:
    struct Request {
        std::uint32_t command;
        KaClock::TimePoint sent;
    };

    mutable std::mutex m_lock;
    std::chrono::milliseconds m_timeout = DefaultAnswerTimeout;
    std::deque<Request> m_waiting; // oldest first
    std::size_t m_givenUp = 0;     // requests given up that have had no record since
    State m_state = State::Ok;
    std::vector<Fault> m_faults;
};
