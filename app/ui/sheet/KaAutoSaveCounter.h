#pragma once
// The minutes of the auto-save: each minute while auto-save is on counts; when the count reaches the
// interval, the project is due and the count starts again. While auto-save is off the count stays.

#include <cstdint>

class KaAutoSaveCounter {
public:
    // One minute passed; true when the project is to be saved now.
    bool Tick(bool autoSave, std::uint32_t intervalMinutes);
    std::uint32_t Minutes() const { return m_minutes; }

private:
    std::uint32_t m_minutes = 0;
};
