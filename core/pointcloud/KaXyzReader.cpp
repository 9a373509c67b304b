/*
 * Turns each line of XYZ text into one point, with no check of the number of tokens. Read takes
 * lines from KaTextLines, which has already dropped the CR, so blank and tab suffice as
 * delimiters. Room is requested once, before the first point is added.
 */
#include "core/pointcloud/KaXyzReader.h"

#include "core/pointcloud/KaPointCloud.h"
#include "core/pointcloud/KaTextLines.h"
#include "core/pointcloud/KaTextTokens.h"

#include <string_view>
#include <vector>

namespace xyz_reader {
namespace {

constexpr std::uint64_t kFirstLineMargin = 10;

} // namespace
} // namespace xyz_reader

void KaXyzReader::Read(KaTextLines& lines, KaPointCloud& cloud)
{
    using namespace xyz_reader;
    KaScanPointArray& points = cloud.Points();
    KaTextTokens tokens(" \t");
    std::string_view line;
    bool first = true;
    while (lines.Next(line)) {
        if (first) {
            // The 1 stands for the line end and also prevents a division by zero when the first
            // line is empty. With 1000 bytes and a first line of 24, this asks for 1000 / 25 + 10
            // = 50.
            cloud.Reserve(static_cast<std::size_t>(m_fileSize / (line.size() + 1) + kFirstLineMargin));
            first = false;
        }
        tokens.Split(line);
        // Tokens beyond the last are empty and convert to 0, so short lines need no case of their
        // own.
        KaScanPoint3d& p = points.emplace_back(KaTextTokens::ToDouble(tokens[0]), KaTextTokens::ToDouble(tokens[1]),
                                               KaTextTokens::ToDouble(tokens[2]), 0u);
        // With four or five tokens the missing colours become 0; a red of "300" is stored as 44.
        if (tokens.Count() > 3) {
            p.SetRed(KaTextTokens::ToLowByte(tokens[3]));
            p.SetGreen(KaTextTokens::ToLowByte(tokens[4]));
            p.SetBlue(KaTextTokens::ToLowByte(tokens[5]));
        }
    }
}
