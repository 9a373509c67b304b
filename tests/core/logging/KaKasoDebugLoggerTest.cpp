#include "core/logging/KaApplicationLogger.h"
#include "core/logging/KaKasoDebugLogger.h"
#include "core/logging/KaMasterLogger.h"
#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The debug log goes to a fresh temporary folder.
class KaKasoDebugLoggerTest : public testing::Test {
protected:
    std::string ReadLog() const
    {
        std::ifstream file(KaKasoDebugLogger::GetPath(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    ScopedTempFolder folder;
    ScopedEnvironment tmpdir {"TMPDIR", folder.Path().c_str()};
    FixedLocalTime time {2026, 12, 15, 14, 3, 27};
    CapturedDebugOutput output;
};

TEST_F(KaKasoDebugLoggerTest, LogAppendsLevelAndTextLines)
{
    EXPECT_EQ(KaKasoDebugLogger::GetPath(), folder.Path("KasoProtokoll.log"));
    KaKasoDebugLogger logger;
    EXPECT_EQ(logger.GetLevel(), 4);
    EXPECT_EQ(logger.Log(1, L"[14:03:27] Maß"), 0);
    EXPECT_EQ(logger.Log(12, L""), 0);
    EXPECT_EQ(ReadLog(), "1 : [14:03:27] Maß\n12 : \n");
}

TEST_F(KaKasoDebugLoggerTest, UnwritableFileLosesTheLineQuietly)
{
    std::filesystem::create_directory(folder.Path("KasoProtokoll.log"));
    KaKasoDebugLogger logger;
    EXPECT_EQ(logger.Log(1, L"lost"), 0);
}

TEST_F(KaKasoDebugLoggerTest, InstallWithoutMasterDoesNothing)
{
    InstallKasoDebugLogger();
    EXPECT_FALSE(IsKasoDebugLoggerInstalled());
    UninstallKasoDebugLogger();
    EXPECT_FALSE(std::filesystem::exists(KaKasoDebugLogger::GetPath()));
}

TEST_F(KaKasoDebugLoggerTest, InstalledLoggerWritesStampedLinesUntilUninstalled)
{
    KaMasterLogger master;
    const testsupport::ScopedGlobal registered(&KaApplicationLogger::GetMasterLogger,
                                               &KaApplicationLogger::RegisterMasterLogger, &master);

    InstallKasoDebugLogger();
    ASSERT_TRUE(IsKasoDebugLoggerInstalled());
    InstallKasoDebugLogger();
    EXPECT_EQ(master.GetLoggers().Count(), 1);

    KaApplicationLogger::Log(5, L"too unimportant");
    KaApplicationLogger::Log(2, L"Lesefehler in %ls", L"a.txt");
    UninstallKasoDebugLogger();
    EXPECT_FALSE(IsKasoDebugLoggerInstalled());
    EXPECT_EQ(master.GetLoggers().Count(), 0);
    KaApplicationLogger::Log(1, L"after");

    EXPECT_EQ(ReadLog(),
        "4 : [14:03:27] InstallKasoDebugLogger()\n"
        "2 : [14:03:27] Lesefehler in a.txt\n"
        "4 : [14:03:27] UninstallKasoDebugLogger()\n");
}

} // namespace
