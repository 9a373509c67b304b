#pragma once
// The heights a field takes, metres: what a reflector on its pole (held upside down against a ceiling, it lies
// below the point) and an instrument on its tripod or stand can have. Every height field and every height from
// outside (the CAD program) is held to them.

namespace KaHeightBounds {

inline constexpr double kReflectorMin = -10.0;
inline constexpr double kReflectorMax = 10.0;
inline constexpr double kInstrumentMin = 0.0;
inline constexpr double kInstrumentMax = 10.0;
// The unit the range messages name.
inline constexpr const wchar_t* kUnit = L"m";

// A finite reflector height within the bounds.
inline bool IsReflectorHeight(double metres)
{
    return metres >= kReflectorMin && metres <= kReflectorMax; // false for NaN
}

// A finite instrument height within the bounds.
inline bool IsInstrumentHeight(double metres)
{
    return metres >= kInstrumentMin && metres <= kInstrumentMax;
}

} // namespace KaHeightBounds
