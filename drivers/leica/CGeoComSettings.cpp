#include "drivers/leica/CGeoComSettings.h"

namespace {

constexpr const char* kFieldNames[] = {"ID", "HORZ", "VERT", "DIST", "REFLHEIGHT", "STPHEIGHT", "CODE1", "CODE2"};

DriverSettingsLayout GeoComLayout()
{
    DriverSettingsLayout layout;
    layout.driverKey = "LeicaGeoCom";
    // Loading and saving go in this order.
    layout.texts = {
        {"TERMINATOR", "\\r"},
        {"HORZ", "21", 0, false},
        {"VERT", "22", 0, false},
        {"DIST", "31", 0, false},
        {"ID", "11", 0, false},
        {"REFLHEIGHT", "87", 0, false},
        {"STPHEIGHT", "88", 0, false},
        {"CODE1", "41", 0, false},
        {"CODE2", "42", 0, false},
    };
    const char* subcodes[CGeoComSettings::kLogicalSubcodes] = {"R_FIX", "B_BACK", "B_FORW", "OML",
                                                               "OML01", "OML02",  "PP",     "NP"};
    for (int i = 0; i < CGeoComSettings::kLogicalSubcodes; ++i)
        layout.texts.push_back({CGeoComSettings::LogicalSubcodeName(i), subcodes[i], 0, false});
    layout.texts.push_back({"ACK", "?\\n\\r"});
    layout.terminatorText = "TERMINATOR";
    layout.defaultDevice.terminator = '\r';
    layout.defaultsKeepReserved = true;
    layout.fixedCapabilities = vemo::kCapLaser | vemo::kCapPositioning | vemo::kCapAcknowledge |
                               vemo::kCapMeasureAngles | vemo::kCapMeasureDistance | vemo::kCapMeasureAll |
                               vemo::kCapGeoCom | vemo::kCapRemoteControl;
    return layout;
}

} // namespace

CGeoComSettings::CGeoComSettings() : CDriverSettings(GeoComLayout()) {}

const char* CGeoComSettings::FieldName(Field field)
{
    return kFieldNames[static_cast<int>(field)];
}

int CGeoComSettings::WordIndex(Field field) const
{
    const std::string& text = Text(FieldName(field));
    int index = 0;
    for (char c : text) {
        if (c < '0' || c > '9' || index > 99999)
            break;
        index = index * 10 + (c - '0');
    }
    return index;
}

bool CGeoComSettings::FieldOfWordIndex(int wordIndex, Field& field) const
{
    if (wordIndex == 0)
        return false;
    for (Field candidate : kMatchOrder) {
        if (WordIndex(candidate) == wordIndex) {
            field = candidate;
            return true;
        }
    }
    return false;
}

int CGeoComSettings::FindLogicalSubcode(std::string_view text) const
{
    for (int i = 0; i < kLogicalSubcodes; ++i) {
        if (Text(LogicalSubcodeName(i)) == text)
            return i;
    }
    return -1;
}
