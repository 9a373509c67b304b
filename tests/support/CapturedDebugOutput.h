#pragma once
// Collects the debug output of every thread while it lives, in place of the sink before, which comes back when
// it goes (also when a failed assertion ends the test early). A write that is still running on another thread
// then lands in storage the sink keeps alive, never in a dead object.

#include "platform/DebugOutput.h"
#include "tests/support/ScopedGlobal.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class CapturedDebugOutput {
public:
    CapturedDebugOutput() = default;
    CapturedDebugOutput(const CapturedDebugOutput&) = delete;
    CapturedDebugOutput& operator=(const CapturedDebugOutput&) = delete;

    // Each write as it came, oldest first.
    std::vector<std::string> Writes() const
    {
        std::lock_guard lock(m_state->lock);
        return m_state->writes;
    }
    // Every write, one after the other.
    std::string Text() const
    {
        std::lock_guard lock(m_state->lock);
        std::string text;
        for (const std::string& write : m_state->writes)
            text += write;
        return text;
    }
    void Clear()
    {
        std::lock_guard lock(m_state->lock);
        m_state->writes.clear();
    }

private:
    struct State {
        std::mutex lock;
        std::vector<std::string> writes;
    };

    static kaplat::DebugOutput::Sink SinkInto(std::shared_ptr<State> state)
    {
        return [state = std::move(state)](const std::string& text) {
            std::lock_guard lock(state->lock);
            state->writes.push_back(text);
        };
    }

    std::shared_ptr<State> m_state = std::make_shared<State>();
    ScopedGlobal<kaplat::DebugOutput::Sink> m_sink{&kaplat::DebugOutput::SetSink, SinkInto(m_state)};
};

} // namespace testsupport
