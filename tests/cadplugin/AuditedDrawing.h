#pragma once
// A DXF file that kavcad saved, as a real DXF reader (ezdxf) sees it: its audit, and its model-space entities
// as sorted lines "POINT x y z", "LINE x1 y1 z1 x2 y2 z2", "MTEXT x y z text" (see dxf_entities.py).

#include "tests/support/ChildProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

// ezdxf (and matplotlib, which draws) may take long to start on a busy machine: three times the patience.
inline constexpr std::chrono::milliseconds kEzdxfPatience = 3 * testsupport::kPatience;

// The entities of the drawing; a failure is recorded when the audit finds errors or the file cannot be read.
// textDirections adds each multi-line text's direction and attachment point.
inline std::vector<std::string> AuditedEntities(const std::string& drawing, bool textDirections = false)
{
    testsupport::ChildProcess audit(PYTHON3, {"-m", "ezdxf", "audit", drawing}, {false, true});
    EXPECT_EQ(audit.WaitForExit(kEzdxfPatience), 0) << audit.Output();
    EXPECT_THAT(audit.Output(), ::testing::HasSubstr("No errors found"));

    std::vector<std::string> arguments{DXF_ENTITIES_SCRIPT, drawing};
    if (textDirections)
        arguments.push_back("--text-directions");
    testsupport::ChildProcess entities(PYTHON3, arguments, {false, true});
    EXPECT_EQ(entities.WaitForExit(kEzdxfPatience), 0) << entities.Output();
    std::vector<std::string> lines;
    std::istringstream in(entities.Output());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Draws the drawing to picture (a PNG) with ezdxf, for a person to look at; a failure is recorded.
inline void DrawPicture(const std::string& drawing, const std::string& picture)
{
    testsupport::ChildProcess draw(PYTHON3, {"-m", "ezdxf", "draw", "-o", picture, drawing}, {false, true});
    EXPECT_EQ(draw.WaitForExit(kEzdxfPatience), 0) << draw.Output();
}
