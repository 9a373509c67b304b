#pragma once
// The user's decisions on the conflicts of a coordinate merge (the failed list of a KaCooListUpdateHelper):
// per conflict keep the stored point, take the received one or take their mean. Applying sorts copies of the
// conflicts into the helper's decision lists and runs its step 2. Every conflict starts as "keep".

#include "vemotools/VemoToolsExport.h"

#include <cstddef>
#include <vector>

class KaCooListUpdateHelper;
class KaPoint;

class VEMOTOOLS_API KaCoordUpdateDecisions {
public:
    enum Choice : int { KeepOld = 0, TakeNew = 1, TakeMean = 2 };

    // The helper is not owned and must outlive the object.
    explicit KaCoordUpdateDecisions(KaCooListUpdateHelper& helper);

    std::size_t Count() const { return m_conflicts.size(); }
    // The received point of a conflict (dx, dy, dz: stored minus received) and the stored one (null when the
    // target no longer has it).
    const KaPoint* Received(std::size_t index) const;
    const KaPoint* Stored(std::size_t index) const;

    Choice Get(std::size_t index) const { return m_choices.at(index); }
    void Set(std::size_t index, Choice choice) { m_choices.at(index) = choice; }
    void SetAll(Choice choice);

    // Fills the decision lists and runs step 2; its result.
    int Apply();

private:
    KaCooListUpdateHelper& m_helper;
    std::vector<const KaPoint*> m_conflicts;
    std::vector<Choice> m_choices;
};
