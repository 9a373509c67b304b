#include "core/textio/KaReadGenericTableFile.h"

#include "tests/core/textio/TextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(KaReadGenericTableFile, SplitsAtEveryDelimiterAndDropsEmptyFields)
{
    const TextFile file("1;2,,3\t4\r\n\n  ;,\t \nP7 \"a b\" 1.5\n");
    KaReadGenericTableFile table;
    EXPECT_TRUE(table.ReadFile(file.WidePath()));
    EXPECT_EQ(table.GetRows(), (Rows{{"1", "2", "3", "4"}, {"P7", "\"a", "b\"", "1.5"}}));
    EXPECT_EQ(table.NumberLines(), 2u);
    EXPECT_EQ(table.MaxLineLen(), 4u);
    EXPECT_TRUE(table.IsComplete());
}

TEST(KaReadGenericTableFile, LineWithTooManyFieldsEndsReading)
{
    const TextFile file("a b\n1 2 3 4 5 6 7 8 9 10\n1 2 3 4 5 6 7 8 9 10 11\nlater\n");
    const KaReadGenericTableFile table(file.WidePath());
    ASSERT_EQ(table.NumberLines(), 3u);
    EXPECT_EQ(table.GetRows()[1].size(), 10u);
    EXPECT_EQ(table.GetRows()[2], (std::vector<std::string>{"Fehlerhafte oder ung\xC3\xBCltige Datei",
                                                            "Incorrect or invalid file",
                                                            "Fichier incorrect ou invalide", "11 (max 10)"}));
    EXPECT_EQ(table.MaxLineLen(), 10u);
    EXPECT_FALSE(table.IsComplete());
}

// Fields are counted however many a line holds and however many delimiters stand between them.
TEST(KaReadGenericTableFile, LongRunsOfDelimitersAndManyFieldsAreCounted)
{
    const std::string run(20000, ' ');
    std::string many;
    for (int n = 1; n <= 1000; ++n)
        many += std::to_string(n) + (n % 2 ? " \t " : ";");
    const TextFile file(run + "\n1" + run + "2;;;;3\t\t4\n" + run + "\n" + many + "\n");
    const KaReadGenericTableFile table(file.WidePath());
    ASSERT_EQ(table.NumberLines(), 2u);
    EXPECT_EQ(table.GetRows()[0], (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(table.GetRows()[1].back(), "1000 (max 10)");
    EXPECT_FALSE(table.IsComplete());
}

TEST(KaReadGenericTableFile, EmptyAndMissingFiles)
{
    const TextFile file("");
    KaReadGenericTableFile table(file.WidePath());
    EXPECT_EQ(table.NumberLines(), 0u);
    EXPECT_TRUE(table.IsComplete());
    EXPECT_FALSE(table.ReadFile(string2wstring(file.Folder().Path("missing.txt"))));
}

} // namespace
