#include "drivers/common/PropertyDialogTemplate.h"
#include "drivers/common/DriverStrings.h"

PropertyGroupTemplate PropertyDialogTemplate::DeviceGroup()
{
    return {kStrDeviceParameters,
            {{kStrParallelOffset, PropertyValue::ParallelOffset},
             {kStrAbsDistanceError, PropertyValue::AbsDistanceError},
             {kStrRelDistanceError, PropertyValue::RelDistanceErrorPpm},
             {kStrAngleError, PropertyValue::AngleError}}};
}

PropertyGroupTemplate PropertyDialogTemplate::TextGroup(uint32_t labelId,
                                                        const std::vector<std::pair<uint32_t, std::string>>& texts)
{
    PropertyGroupTemplate group{labelId, {}};
    for (const auto& [id, name] : texts)
        group.items.push_back({id, PropertyValue::Text, name});
    return group;
}
