#include "drivers/leica/GeoComReturnCodes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(GeoComReturnCodes, TableHoldsTheGroupsOfTheReferenceInAscendingOrder)
{
    // Entries per name prefix; the general group includes the communication codes.
    const std::map<std::string, int> expected = {
        {"RC_", 90},  {"DPL_", 35}, {"MMI_", 32}, {"ANG_", 30}, {"EDM_", 28}, {"ATA_", 24}, {"GM_", 22}, {"LDR_", 20},
        {"AUT_", 19}, {"WIR_", 18}, {"BMM_", 17}, {"TXT_", 12}, {"TMC_", 10}, {"MOT_", 9},  {"MEM_", 8},
    };
    std::map<std::string, int> counted;
    int previous = -1;
    for (const auto& entry : GeoComReturnCodeTable()) {
        const std::string name = entry.name;
        counted[name.substr(0, name.find('_') + 1)]++;
        EXPECT_GT(entry.code, previous) << name;
        previous = entry.code;
        EXPECT_FALSE(std::string(entry.description).empty()) << name;
    }
    EXPECT_EQ(counted, expected);
    EXPECT_EQ(GeoComReturnCodeTable().size(), 374u);
}

TEST(GeoComReturnCodes, ReportTextIsNameAndDescriptionOrTheUnknownCode)
{
    const std::pair<int16_t, const char*> cases[] = {
        {0, "RC_OK - Function successfully completed."},
        {1, "RC_UNDEFINED - Unknown error, result unspecified."},
        {2, "RC_IVPARAM - Invalid parameter detected.\nResult unspecified."},
        {1285, "TMC_ANGLE_OK - Warning: only angle measurement valid"},
        {1292, "TMC_DIST_ERROR - Error  : distance measurement not done (no aim, etc.)"},
        {1798, "MOT_RC_NOT_BUSY - Motorisation is handling no task (1798)"},
        {3077, "RC_COM_TIMEDOUT - Request timed out."},
        {8710, "AUT_RC_NO_TARGET - No target detected"},
        {8722, "AUT_RC_NO_DATA - no data available"},
        {11, "11 - Unknown RC code"},
        {4711, "4711 - Unknown RC code"},
        {-5, "-5 - Unknown RC code"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(GeoComReturnCodeText(code), text) << code;
}

} // namespace
