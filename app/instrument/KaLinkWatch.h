#pragma once
// Watches the link for the failures a user must hear of: a request the instrument does not answer within the
// wait time, and a line that goes away (the device unplugged). The user-interface thread says what it asked
// for; the communication thread says what arrived and looks at the clock; both may call at any time.

#include "core/util/KaClock.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class KaLinkWatch {
public:
    enum class State { Ok, NoAnswer, DeviceGone };

    // One failure: what happened, and for NoAnswer the driver's command type that had no answer and how long
    // it was waited for.
    struct Fault {
        State state = State::Ok;
        std::uint32_t command = 0;
        std::chrono::milliseconds waited{0};
    };

    // The wait time for an answer; by default long enough for a distance measured without a reflector.
    static constexpr std::chrono::milliseconds DefaultAnswerTimeout{10000};

    void SetAnswerTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds GetAnswerTimeout() const;

    // A fresh line: nothing waited for, no failure.
    void Reset();
    // The request for command went out at now and waits for an answer.
    void Requested(std::uint32_t command, KaClock::TimePoint now);
    // A record arrived: the oldest request has its answer, late or not. True when that ends a NoAnswer state.
    bool Answered();
    // True when the oldest request has waited longer than the wait time: that is a failure, and the requests
    // waiting are given up.
    bool Check(KaClock::TimePoint now);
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
    State m_state = State::Ok;
    std::vector<Fault> m_faults;
};
