/*
 * Turns a run of delivery results into messages at the changes only, counting the failures in
 * between. Three failures and then a success give a line at the first failure and one naming 3 at
 * the success.
 */
#include "app/ui/measure/KaDrawingDelivery.h"

#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaStringPrintf.h"

std::optional<std::wstring> KaDrawingDelivery::Sent(bool delivered)
{
    if (!delivered) {
        ++m_missed;
        if (m_state == State::NotReaching)
            return std::nullopt;
        m_state = State::NotReaching;
        return KaVemoString(kStrDrawingNotReached);
    }
    const bool wasNotReaching = m_state == State::NotReaching;
    m_state = State::Reaching;
    // A first success finds the state Unknown and stays silent.
    if (!wasNotReaching)
        return std::nullopt;
    const std::size_t missed = m_missed;
    m_missed = 0;
    if (missed == 1)
        return KaVemoString(kStrDrawingReachedAgainOne);
    return StringPrintf(KaVemoString(kStrDrawingReachedAgain).c_str(), static_cast<unsigned>(missed));
}
