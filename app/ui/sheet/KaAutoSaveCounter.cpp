/*
 * Counts ticks up to the interval; with 0 or 1, each counted tick is due.
 */
#include "app/ui/sheet/KaAutoSaveCounter.h"

bool KaAutoSaveCounter::Tick(bool autoSave, std::uint32_t intervalMinutes)
{
    if (!autoSave)
        return false;
    if (++m_minutes < intervalMinutes)
        return false;
    m_minutes = 0;
    return true;
}
