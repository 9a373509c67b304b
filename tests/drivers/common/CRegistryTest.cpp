#include "drivers/common/CRegistry.h"
#include "platform/Registry.h"
#include "tests/support/TempRegistry.h"

#include <gtest/gtest.h>

// This file's tests and helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace c_registry_test {
namespace {

constexpr const wchar_t* kKey = L"Software\\Dravenko\\Test";

class CRegistryFile : public ::testing::Test {
protected:
    kasotest::TempRegistry reg;
    CRegistry registry;
};

TEST_F(CRegistryFile, FailedLoadsLeaveTheirOutParameterAsItWas)
{
    const uint8_t stored[164] = {1, 2, 3};
    ASSERT_TRUE(registry.SaveKey(kKey, L"Binary", stored, sizeof stored));
    ASSERT_TRUE(registry.SaveKey(kKey, L"Number", 7u));
    ASSERT_TRUE(registry.SaveKey(kKey, L"Text", L"Grüße"));

    uint8_t buffer[165] = {9};
    EXPECT_FALSE(registry.LoadKey(kKey, L"Binary", buffer, sizeof buffer));
    EXPECT_EQ(buffer[0], 9);
    uint8_t exact[164] = {};
    EXPECT_TRUE(registry.LoadKey(kKey, L"binary", exact, sizeof exact));
    EXPECT_EQ(exact[2], 3);

    std::wstring text = L"preset";
    EXPECT_FALSE(registry.LoadKey(kKey, L"Number", text));
    EXPECT_FALSE(registry.LoadKey(kKey, L"Missing", text));
    EXPECT_FALSE(registry.LoadKey(L"Software\\Missing", L"Text", text));
    EXPECT_EQ(text, L"preset");
    EXPECT_TRUE(registry.LoadKey(kKey, L"Text", text));
    EXPECT_EQ(text, L"Grüße");

    uint32_t number = 5;
    EXPECT_FALSE(registry.LoadKey(kKey, L"Text", number));
    EXPECT_EQ(number, 5u);
    EXPECT_TRUE(registry.LoadKey(kKey, L"Number", number));
    EXPECT_EQ(number, 7u);
}

TEST_F(CRegistryFile, StringListsAreLaidOutAsTerminatedUtf16)
{
    CRegVal empty(std::vector<std::wstring>{});
    EXPECT_EQ(empty.GetType(), REG_MULTI_SZ);
    EXPECT_EQ(std::vector<uint8_t>(empty.GetRawData(), empty.GetRawData() + empty.GetSize()),
              std::vector<uint8_t>(4, 0));
    CRegVal list(std::vector<std::wstring>{L"a", L"bc"});
    EXPECT_EQ(std::vector<uint8_t>(list.GetRawData(), list.GetRawData() + list.GetSize()),
              (std::vector<uint8_t>{'a', 0, 0, 0, 'b', 0, 'c', 0, 0, 0, 0, 0}));
    CRegVal text(L"\U0001F600");
    EXPECT_EQ(text.GetSize(), 6u);
    CRegVal none(static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(none.GetSize(), 2u);

    ASSERT_TRUE(registry.SaveKey(kKey, L"List", std::vector<std::wstring>{L"a", L"", L"bc"}));
    std::vector<std::wstring> back{L"old"};
    EXPECT_TRUE(registry.LoadKey(kKey, L"List", back));
    EXPECT_EQ(back, std::vector<std::wstring>{L"a"});

    std::vector<std::wstring> untouched{L"old"};
    EXPECT_FALSE(CRegVal(L"x").GetValue(untouched));
    EXPECT_EQ(untouched, std::vector<std::wstring>{L"old"});
}

TEST_F(CRegistryFile, SavesAndLoadsRepeatedlyAlsoThroughAConnectedRoot)
{
    CRegistry connected(HKEY_LOCAL_MACHINE);
    EXPECT_FALSE(connected.SaveKey(kKey, L"Value", 1u));
    EXPECT_FALSE(connected.Connect(L"other-host", HKEY_CURRENT_USER));
    EXPECT_EQ(connected.GetKey(), HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(connected.Connect(nullptr, HKEY_CURRENT_USER));
    for (uint32_t i = 0; i < 5; ++i) {
        for (CRegistry* r : {&registry, &connected}) {
            uint32_t back = 0;
            ASSERT_TRUE(r->SaveKey(kKey, L"Value", i));
            ASSERT_TRUE(r->LoadKey(kKey, L"Value", back));
            EXPECT_EQ(back, i);
        }
    }
    CRegVal raw;
    ASSERT_TRUE(CRegistry::LoadKey(kKey, L"VALUE", raw, HKEY_CURRENT_USER));
    EXPECT_EQ(raw.GetType(), REG_DWORD);
    EXPECT_EQ(raw.GetSize(), 4u);
}

TEST_F(CRegistryFile, DeletesValuesOrKeysWithEverythingBelow)
{
    ASSERT_TRUE(registry.SaveKey(L"Software\\T\\A\\B\\C", L"deep", 1u));
    ASSERT_TRUE(registry.SaveKey(L"Software\\T", L"one", 1u));
    ASSERT_TRUE(registry.SaveKey(L"Software\\T", L"two", 2u));

    EXPECT_TRUE(registry.DeleteKey(L"Software\\T", L"one"));
    uint32_t subKeys = 9, values = 9;
    EXPECT_TRUE(registry.HasEntries(L"Software\\T", &subKeys, &values));
    EXPECT_EQ(subKeys, 1u);
    EXPECT_EQ(values, 1u);

    EXPECT_TRUE(registry.DeleteKey(L"Software\\T\\A", nullptr));
    EXPECT_FALSE(registry.HasEntries(L"Software\\T\\A", &subKeys, nullptr));
    EXPECT_EQ(subKeys, 0u);
    EXPECT_TRUE(registry.HasEntries(L"Software\\T", nullptr, &values));
    EXPECT_EQ(values, 1u);
    EXPECT_FALSE(registry.DeleteKey(L"Software\\T\\A", nullptr));
}

TEST_F(CRegistryFile, SubKeyListsFollowTheWalkUpToTheDepthLimit)
{
    for (const wchar_t* key : {L"Root\\b", L"Root\\a\\a1\\a11", L"Root\\a\\a2", L"Root\\c"})
        ASSERT_TRUE(registry.SaveKey(key, L"v", 1u));
    std::wstring names = L"stale";
    EXPECT_TRUE(registry.GetSubKeys(L"Root", names, 0));
    EXPECT_EQ(names, L"a;b;c;");
    EXPECT_TRUE(registry.GetSubKeys(L"Root", names, 1));
    EXPECT_EQ(names, L"a;a1;a2;b;c;");
    EXPECT_TRUE(registry.GetSubKeys(L"Root", names, 5));
    EXPECT_EQ(names, L"a;a1;a11;a2;b;c;");
    EXPECT_TRUE(registry.GetSubKeys(L"Missing", names, 5));
    EXPECT_EQ(names, L"");
    // Without a list to fill, the default hooks stop the walk at once.
    EXPECT_FALSE(registry.RegistryTreeWalk(L"Root", 2));
}

// Collects every value with its key path and depth, and can stop at a given value.
class ValueCollector : public CRegistry {
public:
    std::vector<std::wstring> seen;
    std::wstring stopAt;

protected:
    int OnValueHit(const wchar_t* keyPath, const wchar_t* valueName, const CRegVal& value, unsigned short depth) override
    {
        uint32_t n = 0;
        value.GetValue(n);
        seen.push_back(std::wstring(keyPath) + L"|" + valueName + L"=" + std::to_wstring(n) + L"@" +
                       std::to_wstring(depth));
        return stopAt != valueName;
    }
    int OnKeyHit(const wchar_t*, unsigned short) override { return 1; }
};

TEST_F(CRegistryFile, TreeWalkVisitsValuesWithTheirPathsUntilAHookStops)
{
    ASSERT_TRUE(registry.SaveKey(L"W", L"top", 1u));
    ASSERT_TRUE(registry.SaveKey(L"W\\x", L"inner", 2u));
    ASSERT_TRUE(registry.SaveKey(L"W\\x\\y", L"deepest", 3u));
    ASSERT_TRUE(registry.SaveKey(L"W\\z", L"last", 4u));

    ValueCollector walker;
    EXPECT_TRUE(walker.RegistryTreeWalk(L"W", 3));
    EXPECT_EQ(walker.seen, (std::vector<std::wstring>{L"W|top=1@0", L"W\\x|inner=2@1", L"W\\x\\y|deepest=3@2",
                                                      L"W\\z|last=4@1"}));
    walker.seen.clear();
    walker.stopAt = L"deepest";
    EXPECT_FALSE(walker.RegistryTreeWalk(L"W", 1));
    EXPECT_EQ(walker.seen.size(), 3u);
    EXPECT_FALSE(walker.RegistryTreeWalk(L"Missing", 1));
}

} // namespace
} // namespace c_registry_test
