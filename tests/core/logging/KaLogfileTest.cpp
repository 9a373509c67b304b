#include "core/logging/KaLogfile.h"
#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

const std::string kHeader = std::string(132, '/') + "\n//  Tue Dec 15 01:43:33 2026\n//  ";

class KaLogfileTest : public testing::Test {
protected:
    ScopedTempFolder folder;
    FixedLocalTime time {2026, 12, 15, 1, 43, 33};
};

TEST_F(KaLogfileTest, HeaderIsAppendedAfterOldContent)
{
    {
        std::ofstream old(folder.Path("plane.log"));
        old << "old line\n";
    }
    {
        KaLogfile log(folder.WidePath("plane.log"));
        ASSERT_TRUE(log.good());
        log << "3D PLANE DEFINITION\n";
    }
    EXPECT_EQ(ReadFile(folder.Path("plane.log")), "old line\n" + kHeader + "3D PLANE DEFINITION\n");
}

TEST_F(KaLogfileTest, OpenFileOnADefaultConstructedLog)
{
    KaLogfile log;
    EXPECT_FALSE(log.is_open());
    log.OpenFile(folder.WidePath("Größe.log"));
    log << "x";
    log.close();
    EXPECT_EQ(ReadFile(folder.Path("Größe.log")), kHeader + "x");
}

TEST_F(KaLogfileTest, UnopenableFileLeavesTheStreamFailed)
{
    KaLogfile log(folder.WidePath("missing/sub.log"));
    EXPECT_TRUE(log.fail());
    log << "nothing";
    EXPECT_TRUE(log.fail());
}

} // namespace
