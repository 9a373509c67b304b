#include "core/textio/KaDetectKasoFiles.h"

#include "tests/core/textio/TextFile.h"

#include <gtest/gtest.h>

namespace {

TEST(KaFiletype, Extensions)
{
    EXPECT_EQ(GetKaExtension(KaFileProX), L".ProX");
    EXPECT_EQ(GetKaExtension(KaFileCoo2), L".coo2");
    EXPECT_EQ(GetKaExtension(KaFileCooGsiImo), L".CooGsiImo");
    EXPECT_EQ(GetKaExtension(KaFileJpg), L".jpg");
    EXPECT_EQ(GetKaExtension(KaFileUnknown), L"");
    EXPECT_EQ(GetKaExtension(static_cast<eKasoFiletype>(36)), L"");
}

TEST(KaDetectKasoFiles, ByExtensionAndFirstToken)
{
    struct Case {
        const char* name;
        const char* content; // null: no file
        eKasoFiletype byExtension;
        eKasoFiletype confirmed;
    };
    const Case cases[] = {
        {"Points.COO", "; header\n\n   17 1.0 2.0 3.0\n", KaFileCoo, KaFileCoo},
        {"Points.COO", "POINTS 17\n", KaFileCoo, KaFileUnknown},
        {"points.coo", "", KaFileCoo, KaFileUnknown},
        {"points.coo", nullptr, KaFileCoo, KaFileUnknown},
        {"points.coo2", "\r\n17 1 2\r\n", KaFileCoo2, KaFileCoo2},
        {"scan.LAZ", nullptr, KaFileLaz, KaFileLaz},
        {"project.pro", "PROJECT 1", KaFilePro, KaFilePro},
        {"project.pro", "12ab", KaFilePro, KaFileUnknown},
        {"plane.sip", "{ 1 \"E\" }", KaFileSip, KaFileSip},
        {"plane.sip", "\"E\"", KaFileSip, KaFileUnknown},
        {"result.res", "\"name\" 1", KaFileRes, KaFileRes},
        {"result.res", "\"name", KaFileRes, KaFileUnknown},
        {"log.mlg", "1 2 3", KaFileMlg, KaFileUnknown},
        {"photo.PixelImo", "1", KaFilePixelImo, KaFileUnknown},
        {"table.CSV", nullptr, KaFileCsv, KaFileCsv},
        {"notes.doc", "1", KaFileUnknown, KaFileUnknown},
        {"noextension", "1", KaFileUnknown, KaFileUnknown},
    };
    for (const Case& c : cases) {
        const TextFile file(c.content ? c.content : "", c.content ? c.name : "other");
        const KaDetectKasoFiles detected(string2wstring(file.Folder().Path(c.name)));
        EXPECT_EQ(detected.DetectByExtension(), c.byExtension) << c.name << " " << (c.content ? c.content : "none");
        EXPECT_EQ(detected.IsValidKasoFile(), c.confirmed) << c.name << " " << (c.content ? c.content : "none");
    }
}

TEST(KaDetectKasoFiles, NullNameIsUnknown)
{
    const KaDetectKasoFiles detected(static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(detected.DetectByExtension(), KaFileUnknown);
    EXPECT_EQ(detected.IsValidKasoFile(), KaFileUnknown);
}

} // namespace
