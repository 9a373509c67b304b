#include "core/logging/KaApplicationLogger.h"
#include "core/logging/KaMasterLogger.h"
#include "tests/core/logging/LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(KaApplicationLogger, WithoutMasterNothingIsLoggedAndNothingFails)
{
    ASSERT_EQ(KaApplicationLogger::GetMasterLogger(), nullptr);
    CapturedDebugOutput output;
    EXPECT_EQ(KaApplicationLogger::Log(1, L"Fehler %d", 7), 0);
    EXPECT_EQ(KaApplicationLogger::LogText(1, L"Fehler"), 0);
    EXPECT_EQ(KaApplicationLogger::DisplayMsgBox(1, true, L"Fehler"), 0);
    EXPECT_TRUE(output.Writes().empty());
}

class KaApplicationLoggerRegistered : public testing::Test {
protected:
    KaApplicationLoggerRegistered()
    {
        master.SetFormat(L"$mesg");
        master.AddLogger(&logger);
        KaApplicationLogger::RegisterMasterLogger(&master);
    }
    ~KaApplicationLoggerRegistered() override { KaApplicationLogger::RegisterMasterLogger(nullptr); }

    CapturedDebugOutput output;
    RecordingLogger logger {3, 1};
    KaMasterLogger master;
};

TEST_F(KaApplicationLoggerRegistered, FormatsMirrorsToDebugOutputAndPassesToMaster)
{
    EXPECT_EQ(KaApplicationLogger::GetMasterLogger(), &master);
    EXPECT_EQ(KaApplicationLogger::Log(2, L"Zeile %d in %ls: %hs", 12, L"Pläne.txt", "ü"), 0);
    ASSERT_EQ(logger.calls.size(), 1u);
    EXPECT_EQ(logger.calls[0].level, 2);
    EXPECT_EQ(logger.calls[0].text, L"Zeile 12 in Pläne.txt: ü");
    EXPECT_EQ(output.Writes(), std::vector<std::string> {"\nLog: Zeile 12 in Pläne.txt: ü"});

    EXPECT_EQ(KaApplicationLogger::Log(4, L"too unimportant"), 0);
    EXPECT_EQ(logger.calls.size(), 1u);
    EXPECT_EQ(output.Writes().size(), 2u); // mirrored whatever the level
}

TEST_F(KaApplicationLoggerRegistered, LongMessageIsCut)
{
    const std::wstring text(3000, L'ä');
    KaApplicationLogger::Log(1, L"%ls", text.c_str());
    ASSERT_EQ(logger.calls.size(), 1u);
    EXPECT_EQ(logger.calls[0].text, std::wstring(KaApplicationLogger::MessageSize - 1, L'ä'));
}

TEST_F(KaApplicationLoggerRegistered, DisplayMsgBoxReachesTheMaster)
{
    EXPECT_EQ(KaApplicationLogger::DisplayMsgBox(1, true, L"$mesg stays"), 0);
    ASSERT_EQ(logger.calls.size(), 1u);
    EXPECT_EQ(logger.calls[0].operation, "DisplayMsgBox");
    EXPECT_EQ(logger.calls[0].text, L"$mesg stays");
}

} // namespace
