#include "platform/SerialPortList.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kaplat::SerialPortList;

class SerialPortListInFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(root / "dev");
        fs::create_directories(root / "sys");
    }

    void Device(const std::string& name) { std::ofstream(root / "dev" / name).put('\0'); }
    void UartType(const std::string& name, const char* type)
    {
        fs::create_directories(root / "sys" / name);
        std::ofstream(root / "sys" / name / "type") << type << '\n';
    }
    std::vector<std::string> List() { return SerialPortList::Enumerate((root / "dev").string(), (root / "sys").string()); }
    std::string Path(const std::string& name) { return (root / "dev" / name).string(); }

    ScopedTempFolder folder;
    const fs::path root{folder.Path()};
};

TEST_F(SerialPortListInFolders, ListsPresentPortsByFamilyAndNumber)
{
    for (const char* name : {"ttyUSB10", "ttyACM0", "ttyS10", "ttyUSB2", "ttyS0", "ttyS1", "ttyS2", "ttyUSB0",
                             "ttyS", "ttyUSBx", "ttyS1a", "tty0", "console", "ttyACM+1"})
        Device(name);
    fs::create_directories(root / "dev" / "ttyUSB9");
    UartType("ttyS0", "4");
    UartType("ttyS1", "0"); // a node without a UART behind it
    UartType("ttyS10", "4");
    // ttyS2 has no description at all.

    const std::vector<std::string> expected{Path("ttyS0"),   Path("ttyS10"),  Path("ttyUSB0"),
                                            Path("ttyUSB2"), Path("ttyUSB10"), Path("ttyACM0")};
    EXPECT_EQ(List(), expected);
}

TEST_F(SerialPortListInFolders, MissingFolderGivesEmptyList)
{
    EXPECT_TRUE(SerialPortList::Enumerate((root / "none").string(), (root / "none").string()).empty());
    EXPECT_TRUE(List().empty());
}

TEST(SerialPortList, EveryListedPortExistsOnThisMachine)
{
    for (const std::string& path : SerialPortList::Enumerate())
        EXPECT_TRUE(fs::exists(path)) << path;
}

} // namespace
