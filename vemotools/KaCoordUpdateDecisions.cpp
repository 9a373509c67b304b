#include "vemotools/KaCoordUpdateDecisions.h"

#include "core/points/KaCooListUpdateHelper.h"

#include <algorithm>

KaCoordUpdateDecisions::KaCoordUpdateDecisions(KaCooListUpdateHelper& helper) : m_helper(helper)
{
    for (KaPoint* p = helper.GetUpdateFailedList()->First(); p; p = p->Next())
        m_conflicts.push_back(p);
    m_choices.assign(m_conflicts.size(), KeepOld);
}

const KaPoint* KaCoordUpdateDecisions::Received(std::size_t index) const
{
    return m_conflicts.at(index);
}

const KaPoint* KaCoordUpdateDecisions::Stored(std::size_t index) const
{
    const KaPointList* target = m_helper.GetListToUpdate();
    return target ? target->Find(m_conflicts.at(index)->GetId()) : nullptr;
}

void KaCoordUpdateDecisions::SetAll(Choice choice)
{
    std::fill(m_choices.begin(), m_choices.end(), choice);
}

int KaCoordUpdateDecisions::Apply()
{
    for (std::size_t i = 0; i < m_conflicts.size(); ++i) {
        KaPointList* list = m_choices[i] == TakeNew    ? m_helper.GetNewValueList()
                            : m_choices[i] == TakeMean ? m_helper.GetMediumList()
                                                       : m_helper.GetOldValueList();
        list->Add(*m_conflicts[i]);
    }
    return m_helper.UpdateCooStep2();
}
