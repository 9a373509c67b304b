#include "drivers/common/InstrumentPointId.h"
#include "drivers/common/InstrumentField.h"

#include <algorithm>
#include <cstring>

bool StorePointId(std::string_view id, MeasurementRecord& record)
{
    if (const auto number = ReadInstrumentInteger(id)) {
        record.pointNumber = *number;
        record.flags |= vemo::kHasPointNumber;
        return true;
    }
    const std::size_t first = id.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return false;
    id = id.substr(first, id.find_last_not_of(" \t\r\n") - first + 1);
    const bool visible = std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 0x7F; });
    if (!visible || id.size() >= sizeof record.pointName)
        return false;
    std::memset(record.pointName, 0, sizeof record.pointName);
    std::memcpy(record.pointName, id.data(), id.size());
    record.flags |= vemo::kHasPointName;
    return true;
}
