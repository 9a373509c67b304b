#include "core/container/KaLeicaDistoBlk3dCmiUnzipper.h"
#include "core/container/KaZipArchiveReader.h"
#include "core/util/KaTextCodec.h"
#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/support/ScopedTempFolder.h"

#include "ArchiveTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class CmiUnzipper : public ::testing::Test {
protected:
    std::string Cmi() const { return folder.Path("Scan 1.cmi"); }
    std::string Streams() const { return folder.Path("KASOPLANUM_10/Scan 1/"); }

    ScopedTempFolder folder;
};

TEST_F(CmiUnzipper, ExtractsStreamsWithLongTailsAndReadsTheName)
{
    archive_tools::WriteZip(Cmi(), {
        {"00_InputVideo/stream_0.mp4", "video 0"},
        {"00_InputVideo/stream1.mp4", "video 1"},  // tail of 11 characters
        {"00_InputVideo/stream.mp4", "too short"}, // tail of 10 characters
        {"Other/stream_long_name.bin", "not a video"},
        {"Meta/DistoFile.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                               "<Disto><Project><Name>B\xC3\xBCro <b>2</b></Name></Project><Name>later</Name></Disto>"},
    });
    const fs::path before = fs::current_path();
    const KaLeicaDistoBlk3dCmiUnzipper cmi(string2wstring(Cmi()));
    EXPECT_EQ(fs::current_path(), before);

    const std::vector<std::wstring> expected = {string2wstring(Streams() + "stream_0.mp4"),
                                                string2wstring(Streams() + "stream1.mp4")};
    EXPECT_EQ(cmi.GetExtractedFiles(), expected);
    EXPECT_EQ(archive_tools::ReadBytes(Streams() + "stream_0.mp4"), "video 0");
    EXPECT_EQ(archive_tools::ReadBytes(Streams() + "stream1.mp4"), "video 1");
    EXPECT_FALSE(fs::exists(Streams() + "stream.mp4"));
    EXPECT_TRUE(cmi.HasFoundDescription());
    EXPECT_EQ(cmi.GetName(), L"B\u00FCro 2");
}

TEST_F(CmiUnzipper, StreamsThatWouldLeaveTheirFolderAreRefused)
{
    // The archive lies one folder deeper, so that every escape would still land in the test's folder.
    fs::create_directory(folder.Path("sub"));
    const std::string cmi = folder.Path("sub/Scan 1.cmi");
    archive_tools::WriteZip(cmi, {
        {"00_InputVideo/stream/../../../escaped.bin", "out"},
        {"00_InputVideo\\stream\\..\\..\\..\\..\\escaped2.bin", "out"},
        {"00_InputVideo/stream_ok.mp4", "in"},
    });
    const KaLeicaDistoBlk3dCmiUnzipper unzipper(string2wstring(cmi));
    const std::string streams = folder.Path("sub/KASOPLANUM_10/Scan 1/");
    EXPECT_EQ(unzipper.GetExtractedFiles(), std::vector<std::wstring>{string2wstring(streams + "stream_ok.mp4")});
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name != "escaped.bin" && name != "escaped2.bin") << entry.path();
    }
    EXPECT_FALSE(unzipper.HasFoundDescription());
}

TEST_F(CmiUnzipper, ADamagedStreamLeavesNoFile)
{
    std::string noise(30000, '\0');
    unsigned int state = 1;
    for (char& c : noise)
        c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    archive_tools::WriteZip(Cmi(), {{"00_InputVideo/stream_0.mp4", noise}});
    std::string archive = archive_tools::ReadBytes(Cmi());
    archive[3000] = static_cast<char>(archive[3000] ^ 0x10);
    archive_tools::WriteBytes(Cmi(), archive);

    const KaLeicaDistoBlk3dCmiUnzipper cmi(string2wstring(Cmi()));
    EXPECT_TRUE(cmi.GetExtractedFiles().empty());
    EXPECT_TRUE(fs::is_empty(Streams()));
}

TEST_F(CmiUnzipper, ADescriptionWithoutAReadableNameLeavesTheNameEmpty)
{
    for (const char* xml : {"<Disto><Title>x</Title></Disto>", "<Disto><Name>x</Disto>", ""}) {
        archive_tools::WriteZip(Cmi(), {{"DistoFile.xml", xml}});
        const KaLeicaDistoBlk3dCmiUnzipper cmi(string2wstring(Cmi()));
        EXPECT_TRUE(cmi.HasFoundDescription()) << xml;
        EXPECT_EQ(cmi.GetName(), L"") << xml;
    }
}

// Neither item is read into memory of the size it claims; both are refused once their real bytes end.
TEST_F(CmiUnzipper, ItemsClaimingFourGigabytesAreRefusedAfterTheirRealBytes)
{
    archive_tools::WriteZip(Cmi(), {{"DistoFile.xml", "<Name>x</Name>"}, {"00_InputVideo/stream_0.mp4", "video 0"}});
    archive_tools::WriteBytes(Cmi(), archive_tools::ClaimingSize(archive_tools::ReadBytes(Cmi()), 0xFFFFFFFFu));

    const KaLeicaDistoBlk3dCmiUnzipper cmi(string2wstring(Cmi()));
    EXPECT_TRUE(cmi.HasFoundDescription());
    EXPECT_EQ(cmi.GetName(), L"");
    EXPECT_TRUE(cmi.GetExtractedFiles().empty());
    EXPECT_FALSE(fs::exists(Streams() + "stream_0.mp4"));
}

// An archive that would unpack to more than its limit, by one item or by its items together, is refused whole:
// the streams written before are removed with the folders made for them, and the refusal is logged once.
TEST_F(CmiUnzipper, AnArchiveThatWouldUnpackBeyondItsLimitIsRefusedLeavingNothing)
{
    const std::size_t limit = KaZipArchiveReader::kLimitFloor; // these archives are small
    struct Case {
        const char* what;
        std::vector<std::size_t> streams; // bytes of zeros each
    };
    const Case cases[] = {
        {"one stream beyond the limit", {limit + 1}},
        {"streams beyond the limit together", {limit / 2, limit / 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        archive_tools::Items items = {{"00_InputVideo/stream_first.mp4", "video"}};
        for (std::size_t i = 0; i < c.streams.size(); ++i)
            items.push_back({"00_InputVideo/stream_" + std::to_string(i) + ".mp4", std::string(c.streams[i], '\0')});
        items.push_back({"DistoFile.xml", "<Name>Scan</Name>"});
        archive_tools::WriteZip(Cmi(), items);

        const CapturedApplicationLog log(2);
        const KaLeicaDistoBlk3dCmiUnzipper cmi(string2wstring(Cmi()));
        EXPECT_TRUE(cmi.GetExtractedFiles().empty());
        EXPECT_FALSE(fs::exists(folder.Path("KASOPLANUM_10")));
        ASSERT_EQ(log.logger.calls.size(), 1u);
        EXPECT_NE(log.logger.calls[0].text.find(L"wurde nicht entpackt"), std::wstring::npos);
        EXPECT_NE(log.logger.calls[0].text.find(string2wstring(Cmi())), std::wstring::npos);
    }

    // Just within the limit, everything comes out.
    archive_tools::WriteZip(Cmi(), {{"00_InputVideo/stream_0.mp4", std::string(limit, '\0')}});
    const KaLeicaDistoBlk3dCmiUnzipper cmi(string2wstring(Cmi()));
    ASSERT_EQ(cmi.GetExtractedFiles().size(), 1u);
    EXPECT_EQ(fs::file_size(Streams() + "stream_0.mp4"), limit);
}

TEST_F(CmiUnzipper, NoArchiveGivesNothing)
{
    for (const std::wstring& path : {string2wstring(Cmi()), std::wstring()}) {
        const KaLeicaDistoBlk3dCmiUnzipper cmi(path);
        EXPECT_TRUE(cmi.GetExtractedFiles().empty());
        EXPECT_FALSE(cmi.HasFoundDescription());
        EXPECT_TRUE(cmi.GetName().empty());
    }
}

} // namespace
