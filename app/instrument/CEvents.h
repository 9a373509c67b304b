#pragma once
// A table of up to six events, each bound to a handler, with loops that wait for them and dispatch.

#include "core/objects/Link.h"
#include "platform/Event.h"
#include "platform/Waitable.h"

#include <array>
#include <cstdint>
#include <memory>

class CEvents {
public:
    static constexpr std::int32_t MaxEvents = 6;

    // What ended a wait loop.
    static constexpr std::int32_t WaitEndedByFailure = 1;
    static constexpr std::int32_t WaitEndedByTimeout = 2;
    static constexpr std::int32_t WaitEndedByEvent = 3;

    CEvents();
    virtual ~CEvents();
    CEvents(const CEvents&) = delete;
    CEvents& operator=(const CEvents&) = delete;

    // Creates an event in the next free slot and returns its index; -1 when the table is full or the event
    // cannot be created.
    std::int32_t AddEvent(bool manualReset, bool initiallySet);
    std::int32_t AddEvent(const Link& handler, bool manualReset, bool initiallySet);
    // Closes the event of the highest slot: 1, or 0 when the table is empty.
    std::int32_t RemoveLastEvent();
    void CloseAllEvents();
    // 1 when the event of the slot was set; 0 for an index outside the table.
    std::int32_t SignalEvent(std::int32_t index);
    std::int32_t GetEventCount() const { return m_count; }

    // Each waits for slots 0 ... n, all slots, or one slot, and dispatches what it gets until a handler returns
    // non-zero; returns what ended it (WaitEndedBy...), or 0 at once when there is nothing to wait for.
    // n must be below the count.
    std::int32_t WaitFirstN(std::int32_t n, std::uint32_t timeoutMs);
    std::int32_t WaitAll(std::uint32_t timeoutMs);
    std::int32_t WaitOne(std::int32_t index, std::uint32_t timeoutMs);

    virtual std::int32_t OnWaitFailed();
    virtual std::int32_t OnTimeout();
    // A signalled slot without a bound handler.
    virtual std::int32_t OnEvent(std::int32_t index);

protected:
    // Puts an object that is not an event of the table (such as a port's readiness) into the next free slot.
    std::int32_t AddWaitObject(kaplat::Waitable* object, const Link& handler);
    // The event of a slot; null for an index outside the table or a slot that holds another object.
    kaplat::Event* GetEvent(std::int32_t index) const;
    // A running wait looks again at what its objects are waiting for (a port was opened, a read armed).
    void Wake();

private:
    struct Slot {
        std::unique_ptr<kaplat::Event> event;
        kaplat::Waitable* object = nullptr;
        Link handler;
    };

    std::int32_t Add(std::unique_ptr<kaplat::Event> event, kaplat::Waitable* object, const Link& handler);
    std::int32_t WaitLoop(std::int32_t first, std::int32_t last, std::uint32_t timeoutMs);

    std::array<Slot, MaxEvents> m_slots;
    std::int32_t m_count = 0;
    kaplat::Event m_wake;
};
