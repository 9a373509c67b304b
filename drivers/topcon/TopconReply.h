#pragma once
// Reading of Topcon reply frames: "?" and "R" frames with angles and distance, "<" frames with angles only,
// in fixed columns and closed by ETX.

#include "drivers/common/VemoApi.h"

#include <cstdint>
#include <optional>
#include <string_view>

// A seven-character angle field in radians, by the frame's unit letter: "d" DDDMMSS, "g" GGGFFFF (gon and
// ten-thousandths), "m" MMMMFFF (mil and thousandths); nothing for another letter and for a field that is
// not seven digits.
std::optional<double> DecodeTopconAngle(std::string_view field, char unit);

// Zeroes the record and reads the first frame of the text. Each field that is a number in full gives its
// value and flag (the distance metres by the frame's unit letter); the others are refused with their text as
// sent (kRefused, refusedText). offset counts on from its value by the characters before the frame and the
// position of the frame's last character (ETX, or CR or LF after it); without a complete frame it is set to 0.
// Returns 1 when a frame gave a value, else 0.
int32_t ConvertTopconReply(const char* text, MeasurementRecord& record, int32_t& offset);
