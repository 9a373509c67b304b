#include "drivers/common/CTestOsVersion.h"
#include "platform/SystemFacts.h"

#include <cstdio>

std::string CTestOsVersion::GetAsString()
{
    const auto os = kaplat::SystemFacts::OperatingSystem();
    char text[64];
    std::snprintf(text, sizeof text, "Linux %d.%d Build %d", os.major, os.minor, os.build);
    return text;
}
