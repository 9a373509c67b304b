#pragma once
// A fuzzing harness: a function that takes any bytes and hands them to one of the program's readers the way
// the program does. Under libFuzzer each harness is a program of its own (FuzzEntry.cpp); the corpus test
// links them all and finds them here by name.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace kafuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

// The harnesses linked into the program, by name; filled before main runs.
inline std::map<std::string, Target>& Targets()
{
    static std::map<std::string, Target> targets;
    return targets;
}

inline bool Register(const char* name, Target target)
{
    Targets().emplace(name, target);
    return true;
}

} // namespace kafuzz

// Opens the body of the harness name, with data and size in scope; the body returns 0. The function is
// KavemoFuzz_<name>, which FuzzEntry.cpp calls.
#define KAVEMO_FUZZ_TARGET(name)                                                                                   \
    int KavemoFuzz_##name(const std::uint8_t* data, std::size_t size);                                             \
    [[maybe_unused]] static const bool kavemoFuzzRegistered_##name = kafuzz::Register(#name, &KavemoFuzz_##name); \
    int KavemoFuzz_##name(const std::uint8_t* data, std::size_t size)
