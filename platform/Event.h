#pragma once
// An event that threads set and wait for, with manual or automatic reset.

#include "PlatformExport.h"
#include "Waitable.h"

namespace kaplat {

class PLATFORM_API Event final : public Waitable {
public:
    // An automatic-reset event is reset when a wait takes it, so one waiter wakes per Set.
    explicit Event(bool manualReset = false, bool initiallySet = false);
    ~Event() override;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // False when the event could not be created; Error() tells why.
    bool Valid() const { return m_fd >= 0; }
    int Error() const { return m_error; }
    bool ManualReset() const { return m_manualReset; }

    bool Set();
    bool Reset();
    bool IsSet() const;

    PollRequest Watch() override;
    bool Ready(const PollRequest& request, short revents) override;
    bool Acquire() override;

private:
    int m_fd = -1;
    int m_error = 0;
    bool m_manualReset;
};

} // namespace kaplat
