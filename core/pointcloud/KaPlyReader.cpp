/*
 * Turns text lines into points in one loop with two phases: header lines are consumed up to
 * end_header, then each line with enough tokens becomes a point. Columns are taken by position;
 * the names of the properties are not looked at.
 */
#include "core/pointcloud/KaPlyReader.h"

#include "core/pointcloud/KaPointCloud.h"
#include "core/pointcloud/KaTextLines.h"
#include "core/pointcloud/KaTextTokens.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace ply_reader {
namespace {

constexpr std::size_t kMinProperties = 9;
// The shortest line that gives a point: nine one-digit values and their blanks.
constexpr std::uint64_t kMinPointLine = 18;

double SinglePrecision(std::string_view token)
{
    // The detour through float rounds the value: 0.1 comes back as about 0.1000000015.
    return static_cast<float>(KaTextTokens::ToDouble(token));
}

} // namespace
} // namespace ply_reader

void KaPlyReader::Read(KaTextLines& lines, KaPointCloud& cloud)
{
    using namespace ply_reader;
    KaScanPointArray& points = cloud.Points();
    KaTextTokens tokens(" \t");
    std::string_view line;
    std::size_t properties = 0;
    bool header = true;
    while (lines.Next(line) && !line.empty()) {
        tokens.Split(line);
        if (header) {
            const std::string_view keyword = tokens[0];
            if (keyword == "element") {
                const std::int64_t n = KaTextTokens::ToInteger(tokens.Last());
                // The count comes from the text and is capped by what the text can hold: 1800
                // bytes reserve at most 1800 / 18 + 1 = 101 points per element line.
                if (n > 0)
                    cloud.Reserve(static_cast<std::size_t>(
                        std::min<std::uint64_t>(static_cast<std::uint64_t>(n), m_byteCount / kMinPointLine + 1)));
            } else if (keyword == "property") {
                ++properties;
            } else if (keyword == "end_header") {
                header = false;
            }
            continue;
        }
        // Short lines are skipped without an error. At least 9 tokens remain, which keeps the
        // indexes up to 8 below in range.
        if (properties < kMinProperties || tokens.Count() < properties)
            continue;
        KaScanPoint3d& p = points.emplace_back(SinglePrecision(tokens[0]), SinglePrecision(tokens[1]),
                                               SinglePrecision(tokens[2]), 0u);
        p.SetRed(KaTextTokens::ToLowByte(tokens[6]));
        p.SetGreen(KaTextTokens::ToLowByte(tokens[7]));
        p.SetBlue(KaTextTokens::ToLowByte(tokens[8]));
    }
}
