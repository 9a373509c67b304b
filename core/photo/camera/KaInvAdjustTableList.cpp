/*
 * Keeps the tables in one list behind one mutex and searches it linearly by camera id and
 * constant. For returns a match, replaces it in place when other camera values differ, or appends
 * a new table.
 */
#include "core/photo/camera/KaInvAdjustTableList.h"

#include "core/photo/camera/KaCamera.h"
#include "core/photo/camera/KaInvAdjustTable.h"

#ifdef _OPENMP
#include <omp.h>
#endif

namespace {

int Processors()
{
#ifdef _OPENMP
    return omp_get_num_procs();
#else
    return 1;
#endif
}

} // namespace

KaInvAdjustTableList& KaInvAdjustTableList::Instance()
{
    static KaInvAdjustTableList list;
    return list;
}

std::shared_ptr<const KaInvAdjustTable> KaInvAdjustTableList::For(const KaCamera& camera)
{
    // Held during the fill as well, so two threads asking for the same camera cannot both build
    // its table.
    std::lock_guard lock(m_mutex);
    for (auto& table : m_tables) {
        if (!table->HasKey(camera.GetId(), camera.C))
            continue;
        // A table of an edited camera is dropped for one of its current values.
        if (!table->IsFor(camera))
            table = std::make_shared<const KaInvAdjustTable>(camera, Processors());
        return table;
    }
    return m_tables.emplace_back(std::make_shared<const KaInvAdjustTable>(camera, Processors()));
}

void KaInvAdjustTableList::Clear()
{
    std::lock_guard lock(m_mutex);
    m_tables.clear();
}
