/*
 * Turns PTS text into scan points: Read pulls lines from KaTextLines, splits them and picks the
 * layout by the number of tokens alone. Room is requested ahead, either from a count line or from
 * the length of a first line that is a point, and both requests are limited by the file size.
 * Intensity tokens go through IntensityByte before they are stored.
 */
#include "core/pointcloud/KaPtsReader.h"

#include "core/pointcloud/KaPointCloud.h"
#include "core/pointcloud/KaTextLines.h"
#include "core/pointcloud/KaTextTokens.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pts_reader {
namespace {

// The shortest line that gives a point: "0 0 0" and its end.
constexpr std::uint64_t kMinPointLine = 6;
constexpr std::uint64_t kFirstLineMargin = 10;

} // namespace
} // namespace pts_reader

// "0.5" gives 128, "0" gives 2000 × 256 / 4000 = 128, and "2000" gives 256, which is clamped to
// 255.
int KaPtsReader::IntensityByte(std::string_view token)
{
    double value;
    if (token.find('.') != std::string_view::npos)
        value = KaTextTokens::ToDouble(token) * 256.0;
    else
        value = (static_cast<double>(KaTextTokens::ToInteger(token)) + 2000.0) * 256.0 / 4000.0;
    // Written as a negation so that NaN also ends here, before the cast to int.
    if (!(value > 0))
        return 0;
    return static_cast<int>(std::min(std::trunc(value), 255.0));
}

void KaPtsReader::Read(KaTextLines& lines, KaPointCloud& cloud)
{
    using namespace pts_reader;
    KaScanPointArray& points = cloud.Points();
    KaTextTokens tokens(" \t\r\n;");
    std::string_view line;
    bool first = true;
    while (lines.Next(line)) {
        tokens.Split(line);
        const std::size_t count = tokens.Count();
        // The comparison keeps the unsigned difference from wrapping.
        const std::uint64_t left = m_fileSize > lines.Consumed() ? m_fileSize - lines.Consumed() : 0;
        if (count == 1) {
            // A count line is only a hint: with 600 bytes left, room for at most 600 / 6 + 1 = 101
            // points is requested, whatever it announces.
            const std::int64_t announced = KaTextTokens::ToInteger(tokens[0]);
            if (announced > 0)
                cloud.Reserve(static_cast<std::size_t>(
                    std::min<std::uint64_t>(static_cast<std::uint64_t>(announced), left / kMinPointLine + 1)));
        } else if (count >= 3) {
            if (first)
                cloud.Reserve(static_cast<std::size_t>(m_fileSize / (line.size() + 1) + kFirstLineMargin));
            KaScanPoint3d& p = points.emplace_back(KaTextTokens::ToDouble(tokens[0]),
                                                   KaTextTokens::ToDouble(tokens[1]),
                                                   KaTextTokens::ToDouble(tokens[2]), 0u);
            if (count == 4) {
                p.SetIntensity(IntensityByte(tokens[3]));
            } else if (count == 6 || count == 7) {
                // Red is token 3 of six, but token 4 of seven, where the intensity comes first.
                const std::size_t r = count - 3;
                if (count == 7)
                    p.SetIntensity(IntensityByte(tokens[3]));
                p.SetRed(KaTextTokens::ToLowByte(tokens[r]));
                p.SetGreen(KaTextTokens::ToLowByte(tokens[r + 1]));
                p.SetBlue(KaTextTokens::ToLowByte(tokens[r + 2]));
                m_colour = true;
            }
        }
        first = false;
    }
}
