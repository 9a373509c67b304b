/*
 * Runs KaTextPieces against StringSplit on texts with leading, trailing and doubled delimiters and
 * on long runs of blanks, with the empty pieces kept and skipped, and checks that the pieces it
 * hands out are views into the caller's text.
 */
#include "core/textio/KaTextPieces.h"

#include "core/util/KaString.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> Pieces(std::string_view text, std::string_view delimiters, bool skipEmpty)
{
    std::vector<std::string> pieces;
    KaTextPieces split(text, delimiters, skipEmpty);
    // Next fills piece and returns false once nothing is left. Each view is copied into a string,
    // so the result no longer depends on text.
    for (std::string_view piece; split.Next(piece);)
        pieces.emplace_back(piece);
    return pieces;
}

// Keeping empty pieces gives exactly StringSplit's pieces; skipping them gives those that are not empty.
TEST(KaTextPieces, AreStringSplitsPiecesWithOrWithoutTheEmptyOnes)
{
    const std::string blanks(5000, ' ');
    const std::string texts[] = {
        "", " ", ";;", "a", "a b", " a", "a ", "  a  b  ", "1;2,,3\t4", "P7 \"a b\" 1.5", ",x,", "x" + blanks + "y",
        blanks,
    };
    for (const std::string& text : texts) {
        for (const std::string_view delimiters : {std::string_view(" ;,\t"), std::string_view(" "), std::string_view()}) {
            SCOPED_TRACE("\"" + text.substr(0, 20) + "\" at \"" + std::string(delimiters) + "\"");
            const std::vector<std::string> split = StringSplit(text, delimiters);
            EXPECT_EQ(Pieces(text, delimiters, false), split);
            // Filtering StringSplit's output holds both modes to one reference: "a  b" at a blank
            // gives "a", "" and "b", of which "a" and "b" remain.
            std::vector<std::string> nonEmpty;
            for (const std::string& piece : split)
                if (!piece.empty())
                    nonEmpty.push_back(piece);
            EXPECT_EQ(Pieces(text, delimiters, true), nonEmpty);
        }
    }
    EXPECT_EQ(Pieces("  a  b  ", " ", true), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Pieces("a  b", " ", false), (std::vector<std::string>{"a", "", "b"}));
}

// A caller that stops early leaves the rest of the text unsplit; the pieces it took point into the text.
TEST(KaTextPieces, PiecesAreViewsIntoTheText)
{
    const std::string text = "name 1 2 3" + std::string(100000, ' ') + "4";
    KaTextPieces split(text, " ", false);
    std::string_view piece;
    ASSERT_TRUE(split.Next(piece));
    EXPECT_EQ(piece, "name");
    EXPECT_EQ(piece.data(), text.data());
    ASSERT_TRUE(split.Next(piece));
    // Four letters and one blank put the second piece at offset 5.
    EXPECT_EQ(piece.data(), text.data() + 5);
}

} // namespace
