#include "core/container/CZipWrapper.h"
#include "core/geometry/KaPlaneList.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaReaderObject.h"

#include "tests/core/objects/EventLog.h"
#include "tests/core/textio/TextFile.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/RecordContainer.h"
#include "tests/support/RecordItemTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

KaPlane* AddPlane(KaPlaneList& list, unsigned int id, const std::wstring& name, double a, double b, double c, double d)
{
    KaPlane* plane = list.Add(new KaPlane());
    plane->SetId(id);
    plane->SetName(name);
    plane->A() = a;
    plane->B() = b;
    plane->C() = c;
    plane->D() = d;
    return plane;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void ExpectSamePlanes(const KaPlaneList& read, const KaPlaneList& written, double tolerance)
{
    ASSERT_EQ(read.Count(), written.Count());
    for (int i = 0; i < read.Count(); ++i) {
        const KaPlane* r = read.Get(i);
        const KaPlane* w = written.Get(i);
        EXPECT_EQ(r->GetId(), w->GetId());
        EXPECT_EQ(r->GetName(), w->GetName());
        EXPECT_NEAR(r->A(), w->A(), tolerance);
        EXPECT_NEAR(r->B(), w->B(), tolerance);
        EXPECT_NEAR(r->C(), w->C(), tolerance);
        EXPECT_NEAR(r->D(), w->D(), tolerance * std::fabs(w->D()));
    }
}

class KaPlaneListFile : public testing::Test {
protected:
    KaPlaneListFile()
    {
        AddPlane(planes, 1, L"Boden", 0, 0, 1, 0)->SetActive(true);
        AddPlane(planes, 7, L"Wand \"Nord\"", 0.6, -0.8, 0, 1234567.891);
        AddPlane(planes, 3, L"", 1.0 / 3, 2.0 / 3, -2.0 / 3, -1e-5);
    }

    ScopedTempFolder folder;
    KaPlaneList planes;
};

TEST_F(KaPlaneListFile, WritesOneBlockPerPlaneAndReadsThemBack)
{
    const std::wstring path = folder.WidePath("planes.pla");
    EXPECT_EQ(planes.WriteFile(path), 3);
    const std::string text = ReadBytes(folder.Path("planes.pla"));
    const auto column = [](const std::string& value) { return " " + std::string(21 - value.size(), ' ') + value; };
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              "{    1 \"Boden\"" + column("0") + column("0") + column("1") + column("0") + "}\n");

    KaPlaneList read(path);
    ExpectSamePlanes(read, planes, 1e-15);
    EXPECT_EQ(read.CountActivePlanes(), 0); // the flags are not part of the file
    EXPECT_EQ(read.Get(1)->GetName(), L"Wand \"Nord\"");

    // Written on Windows, with CRLF line ends.
    std::string windows;
    for (char c : text)
        windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const TextFile crlf(windows);
    KaPlaneList fromWindows;
    EXPECT_EQ(fromWindows.ReadFile(crlf.WidePath()), 1);
    ExpectSamePlanes(fromWindows, planes, 1e-15);
}

TEST_F(KaPlaneListFile, ReadingAppendsAndTellsAboutFaults)
{
    KaPlaneList list;
    AddPlane(list, 99, L"old", 1, 0, 0, 0);
    EXPECT_EQ(list.ReadFile(folder.WidePath("missing.pla")), 0);
    EXPECT_EQ(list.Count(), 1);

    const TextFile broken("{ 1 \"A\" 0 0 1 -2 }\n{ 2 \"B\" 0 1 }\n{ 3 \"C\" 1 0 0 5 }\n");
    EXPECT_EQ(list.ReadFile(broken.WidePath()), 0);
    ASSERT_GE(list.Count(), 2);
    EXPECT_EQ(list.Get(1)->GetId(), 1u);
    EXPECT_EQ(list.Get(1)->D(), -2.0);

    const TextFile empty("");
    KaPlaneList none;
    EXPECT_EQ(none.ReadFile(empty.WidePath()), 1);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(KaPlaneListFile, AFailedWriteKeepsTheOldFile)
{
    const std::wstring path = folder.WidePath("planes.pla");
    ASSERT_EQ(planes.WriteFile(path), 3);
    const std::string before = ReadBytes(folder.Path("planes.pla"));
    EXPECT_EQ(planes.WriteFile(folder.WidePath("missing/planes.pla")), 0);
    EXPECT_EQ(KaPlaneList().WriteFile(folder.WidePath("empty.pla")), 0);
    EXPECT_EQ(ReadBytes(folder.Path("empty.pla")), "");
    EXPECT_EQ(ReadBytes(folder.Path("planes.pla")), before);
}

// A project-like reader: each keyword SIPPLANE holds one plane's text form.
class Project : public LinkHdl {
public:
    KaPlaneList planes;
    std::int32_t ReadPlane(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        planes.AddPlane(object);
        // The plane's last number has been taken: the current token is the next keyword.
        object->GetReader()->GetParser().SkipNextParse(true);
        return 1;
    }
};

TEST_F(KaPlaneListFile, PlanesUnderAKeyword)
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    for (const KaPlane* plane = planes.First(); plane; plane = static_cast<const KaPlane*>(plane->NextConst()))
        plane->Write(text << "SIPPLANE") << '\n';
    const TextFile file(text.str());
    KaReader reader(file.WidePath());
    Project project;
    KaReaderObject keyword("SIPPLANE", Link(&project, &Project::ReadPlane));
    reader.RegisterObject(keyword);
    reader.DoProcess(true);
    EXPECT_EQ(reader.GetReadErrorCount(), 0);
    ExpectSamePlanes(project.planes, planes, 1e-15);
}

class KaPlaneListRecord : public RecordItemTest {
protected:
    KaPlaneListRecord()
    {
        AddPlane(planes, 1, L"Boden", 0, 0, 1, 0)->SetActive(true);
        AddPlane(planes, 7, L"Wand", 0.6, -0.8, 0, 1234567.891);
    }

    KaPlaneList planes;
};

TEST_F(KaPlaneListRecord, RoundTripKeepsEverything)
{
    WriteItem([this](CZipWrapper& zip) { planes.WriteV9(&zip); });
    KaPlaneList read;
    Log log;
    Recorder<KaPlane> recorder(log);
    recorder.SetNotifyParent(&read);
    EXPECT_TRUE(read.ReadV9(&reader));
    EXPECT_TRUE(reader.Eof());
    EXPECT_EQ(log, Log{"changed -"});
    ExpectSamePlanes(read, planes, 0);
    EXPECT_EQ(read.CountActivePlanes(), 1);
    EXPECT_TRUE(read.First()->IsActive());
}

TEST_F(KaPlaneListRecord, LayoutOfTheRecords)
{
    WriteItem([](CZipWrapper& zip) { KaPlaneList().WriteV9(&zip); });
    EXPECT_EQ(reader.ReadBytesLeft(), 8u);
    std::int64_t count = -1;
    ASSERT_TRUE(reader.ReadValue(count));
    EXPECT_EQ(count, 0);

    KaPlaneList one;
    AddPlane(one, 5, L"A", 1, 2, 3, 4)->SetFlag(6);
    WriteItem([&one](CZipWrapper& zip) { one.WriteV9(&zip); });
    // Count, id, "A" and its 0 unit, flag word, vector length and three doubles, D.
    EXPECT_EQ(reader.ReadBytesLeft(), 8u + 4 + 4 + 4 + 4 + 24 + 8);
    std::uint32_t id = 0;
    std::wstring name;
    std::int32_t flags = 0, length = 0;
    double values[4] = {};
    ASSERT_TRUE(reader.ReadValue(count) && reader.ReadValue(id) && reader.ReadString(name) && reader.ReadValue(flags)
                && reader.ReadValue(length));
    for (double& value : values)
        ASSERT_TRUE(reader.ReadValue(value));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(id, 5u);
    EXPECT_EQ(name, L"A");
    EXPECT_EQ(flags, 6);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(values[3], 4.0);
}

TEST_F(KaPlaneListRecord, MalformedRecordsAreRefused)
{
    const struct {
        const char* what;
        RecordContainer::Content content;
    } cases[] = {
        {"a normal of four elements",
         [](CZipWrapper& zip) {
             zip.WriteValue(std::int64_t{1});
             zip.WriteValue(std::uint32_t{1});
             zip.Write(std::wstring(L"x"));
             zip.WriteValue(std::int32_t{0});
             zip.WriteValue(std::int32_t{4});
             for (int i = 0; i < 5; ++i)
                 zip.WriteValue(1.0);
         }},
        {"more planes announced than held",
         [](CZipWrapper& zip) {
             KaPlaneList one;
             AddPlane(one, 1, L"", 0, 0, 1, 0);
             zip.WriteValue(std::int64_t{1000000000});
             one.First()->WriteV9(&zip);
         }},
        {"a negative count", [](CZipWrapper& zip) { zip.WriteValue(std::int64_t{-1}); }},
    };
    for (const auto& c : cases) {
        WriteItem(c.content);
        KaPlaneList read;
        EXPECT_FALSE(read.ReadV9(&reader)) << c.what;
        EXPECT_LE(read.Count(), 1) << c.what;
        for (const KaPlane* plane = read.First(); plane; plane = static_cast<const KaPlane*>(plane->NextConst()))
            EXPECT_EQ(plane->C(), 1.0) << c.what;
    }
}

} // namespace
