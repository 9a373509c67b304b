#pragma once
// The process-wide inverse-correction tables: one per camera id and camera constant, filled on first use
// with as many threads as there are processors and filled anew when the camera's values changed. Any
// thread may call it.

#include "core/KasoExport.h"

#include <memory>
#include <mutex>
#include <vector>

class KaCamera;
class KaInvAdjustTable;

class KASO_API KaInvAdjustTableList {
public:
    static KaInvAdjustTableList& Instance();

    // The table for the camera's current values.
    std::shared_ptr<const KaInvAdjustTable> For(const KaCamera& camera);
    // Frees every table; tables handed out stay valid for their holders.
    void Clear();

private:
    KaInvAdjustTableList() = default;

    std::mutex m_mutex;
    std::vector<std::shared_ptr<const KaInvAdjustTable>> m_tables;
};
