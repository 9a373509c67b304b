#include "app/instrument/KaLinkWatch.h"

void KaLinkWatch::SetAnswerTimeout(std::chrono::milliseconds timeout)
{
    std::lock_guard lock(m_lock);
    m_timeout = timeout;
}

std::chrono::milliseconds KaLinkWatch::GetAnswerTimeout() const
{
    std::lock_guard lock(m_lock);
    return m_timeout;
}

void KaLinkWatch::Reset()
{
    std::lock_guard lock(m_lock);
    m_waiting.clear();
    m_givenUp = 0;
    m_state = State::Ok;
}

void KaLinkWatch::Requested(std::uint32_t command, KaClock::TimePoint now)
{
    std::lock_guard lock(m_lock);
    if (m_state != State::DeviceGone)
        m_waiting.push_back({command, now});
}

KaLinkWatch::Arrival KaLinkWatch::RecordArrived(bool byTransaction)
{
    std::lock_guard lock(m_lock);
    Arrival arrival;
    if (byTransaction) {
        m_givenUp = 0;
    } else if (m_givenUp > 0) {
        --m_givenUp;
        arrival.late = true;
    }
    if (!m_waiting.empty())
        m_waiting.pop_front();
    arrival.endsNoAnswer = m_state == State::NoAnswer;
    if (arrival.endsNoAnswer)
        m_state = State::Ok;
    return arrival;
}

bool KaLinkWatch::LateAnswerArrived()
{
    std::lock_guard lock(m_lock);
    if (m_givenUp > 0)
        --m_givenUp;
    if (m_state != State::NoAnswer)
        return false;
    m_state = State::Ok;
    return true;
}

void KaLinkWatch::Tell(Notice notice, const MeasurementRecord& record)
{
    std::lock_guard lock(m_lock);
    Fault fault;
    fault.notice = notice;
    fault.record = record;
    m_faults.push_back(fault);
}

bool KaLinkWatch::Check(KaClock::TimePoint now)
{
    std::lock_guard lock(m_lock);
    if (m_waiting.empty() || now - m_waiting.front().sent <= m_timeout)
        return false;
    const Request oldest = m_waiting.front();
    m_givenUp += m_waiting.size();
    m_waiting.clear();
    if (m_state == State::DeviceGone)
        return false;
    m_state = State::NoAnswer;
    m_faults.push_back({State::NoAnswer, oldest.command,
                        std::chrono::duration_cast<std::chrono::milliseconds>(now - oldest.sent)});
    return true;
}

bool KaLinkWatch::LineGone()
{
    std::lock_guard lock(m_lock);
    m_waiting.clear();
    m_givenUp = 0;
    if (m_state == State::DeviceGone)
        return false;
    m_state = State::DeviceGone;
    m_faults.push_back({State::DeviceGone, 0, std::chrono::milliseconds(0)});
    return true;
}

KaLinkWatch::State KaLinkWatch::GetState() const
{
    std::lock_guard lock(m_lock);
    return m_state;
}

bool KaLinkWatch::IsWaiting() const
{
    std::lock_guard lock(m_lock);
    return !m_waiting.empty();
}

std::vector<KaLinkWatch::Fault> KaLinkWatch::TakeFaults()
{
    std::lock_guard lock(m_lock);
    std::vector<Fault> faults;
    faults.swap(m_faults);
    return faults;
}

bool KaLinkWatch::HasFaults() const
{
    std::lock_guard lock(m_lock);
    return !m_faults.empty();
}
