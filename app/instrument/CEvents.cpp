#include "app/instrument/CEvents.h"

#include "platform/DebugOutput.h"
#include "platform/MessageBox.h"
#include "platform/Wait.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The wait loops run on the communication thread, which must not block on a dialog: their complaints go to the
// debug output.
void ReportNothingToWaitFor()
{
    kaplat::DebugOutput::Write("System: No Events to wait for!\n");
}

} // namespace

CEvents::CEvents() = default;

CEvents::~CEvents()
{
    CloseAllEvents();
}

std::int32_t CEvents::AddEvent(bool manualReset, bool initiallySet)
{
    return AddEvent(Link(), manualReset, initiallySet);
}

std::int32_t CEvents::AddEvent(const Link& handler, bool manualReset, bool initiallySet)
{
    if (m_count >= MaxEvents)
        return -1;
    auto event = std::make_unique<kaplat::Event>(manualReset, initiallySet);
    if (!event->Valid()) {
        kaplat::MessageBox::Show("Error Creating Event", "System Error");
        return -1;
    }
    kaplat::Waitable* object = event.get();
    return Add(std::move(event), object, handler);
}

std::int32_t CEvents::AddWaitObject(kaplat::Waitable* object, const Link& handler)
{
    if (m_count >= MaxEvents || !object)
        return -1;
    return Add(nullptr, object, handler);
}

std::int32_t CEvents::Add(std::unique_ptr<kaplat::Event> event, kaplat::Waitable* object, const Link& handler)
{
    Slot& slot = m_slots[static_cast<std::size_t>(m_count)];
    slot.event = std::move(event);
    slot.object = object;
    slot.handler = handler;
    return m_count++;
}

std::int32_t CEvents::RemoveLastEvent()
{
    if (m_count == 0)
        return 0;
    m_slots[static_cast<std::size_t>(--m_count)] = Slot();
    return 1;
}

void CEvents::CloseAllEvents()
{
    while (RemoveLastEvent()) {
    }
}

std::int32_t CEvents::SignalEvent(std::int32_t index)
{
    kaplat::Event* event = GetEvent(index);
    return event && event->Set() ? 1 : 0;
}

kaplat::Event* CEvents::GetEvent(std::int32_t index) const
{
    if (index < 0 || index >= m_count)
        return nullptr;
    return m_slots[static_cast<std::size_t>(index)].event.get();
}

void CEvents::Wake()
{
    m_wake.Set();
}

std::int32_t CEvents::WaitFirstN(std::int32_t n, std::uint32_t timeoutMs)
{
    if (m_count == 0) {
        ReportNothingToWaitFor();
        return 0;
    }
    return WaitLoop(0, n, timeoutMs);
}

std::int32_t CEvents::WaitAll(std::uint32_t timeoutMs)
{
    if (m_count == 0) {
        ReportNothingToWaitFor();
        return 0;
    }
    return WaitLoop(0, m_count - 1, timeoutMs);
}

std::int32_t CEvents::WaitOne(std::int32_t index, std::uint32_t timeoutMs)
{
    if (index < 0 || index >= m_count) {
        ReportNothingToWaitFor();
        return 0;
    }
    return WaitLoop(index, index, timeoutMs);
}

std::int32_t CEvents::WaitLoop(std::int32_t first, std::int32_t last, std::uint32_t timeoutMs)
{
    // Slots beyond the table are waited for as null objects, which makes the wait fail.
    std::vector<kaplat::Waitable*> objects;
    for (std::int32_t i = first; i <= last; ++i)
        objects.push_back(i >= 0 && i < m_count ? m_slots[static_cast<std::size_t>(i)].object : nullptr);
    const int wakeIndex = static_cast<int>(objects.size());
    objects.push_back(&m_wake);

    for (;;) {
        const kaplat::WaitResult result = kaplat::Wait::ForAny(objects, timeoutMs);
        std::int32_t handled = 0;
        std::int32_t kind = 0;
        switch (result.kind) {
        case kaplat::WaitResult::Kind::TimedOut:
            kind = WaitEndedByTimeout;
            handled = OnTimeout();
            break;
        case kaplat::WaitResult::Kind::Failed:
            kaplat::DebugOutput::Write(std::string("Waiting for events failed: ") + std::strerror(result.error) + "\n");
            kind = WaitEndedByFailure;
            handled = OnWaitFailed();
            break;
        case kaplat::WaitResult::Kind::Signalled:
            if (result.index == wakeIndex)
                continue;
            const std::int32_t slot = first + result.index;
            if (slot >= m_count)
                continue;
            kind = WaitEndedByEvent;
            const Link& handler = m_slots[static_cast<std::size_t>(slot)].handler;
            handled = handler.IsSet() ? handler.Call(nullptr) : OnEvent(slot);
            break;
        }
        if (handled != 0)
            return kind;
    }
}

std::int32_t CEvents::OnWaitFailed()
{
    return 1;
}

std::int32_t CEvents::OnTimeout()
{
    return 0;
}

std::int32_t CEvents::OnEvent(std::int32_t)
{
    return 0;
}
