#pragma once
// Two point ids that belong together, such as the ends of a distance; ordered by the first id, then by
// the second, both unsigned.

#include "core/KasoExport.h"

class KASO_API KaIdPair {
public:
    KaIdPair() = default;
    KaIdPair(unsigned int first, unsigned int second) : m_first(first), m_second(second) {}
    KaIdPair(const KaIdPair& other) = default;
    KaIdPair& operator=(const KaIdPair& other) = default;
    virtual ~KaIdPair();

    unsigned int First() const { return m_first; }
    unsigned int Second() const { return m_second; }

    // Both ids 0.
    void Clear() { m_first = m_second = 0; }
    // Puts the smaller id first; true when the ids were exchanged.
    bool Sort();
    // The second id when id is the first, else the first (also for an id that is in neither place).
    unsigned int OtherId(unsigned int id) const { return id == m_first ? m_second : m_first; }
    bool HasId(unsigned int id) const { return id == m_first || id == m_second; }

    bool operator==(const KaIdPair& other) const { return m_first == other.m_first && m_second == other.m_second; }
    bool operator<(const KaIdPair& other) const
    {
        return m_first < other.m_first || (m_first == other.m_first && m_second < other.m_second);
    }
    bool operator<=(const KaIdPair& other) const
    {
        return m_first < other.m_first || (m_first == other.m_first && m_second <= other.m_second);
    }

private:
    unsigned int m_first = 0;
    unsigned int m_second = 0;
};
