#pragma once
// The return codes of the GeoCOM reference, with their names and descriptions, and the report text of a
// code.

#include <cstdint>
#include <span>
#include <string>

struct GeoComReturnCode {
    int16_t code;
    const char* name;
    const char* description; // may hold line breaks
};

// Every entry, in ascending order of code.
std::span<const GeoComReturnCode> GeoComReturnCodeTable();

// "<name> - <description>" of the code's entry, else "<code> - Unknown RC code".
std::string GeoComReturnCodeText(int16_t code);
