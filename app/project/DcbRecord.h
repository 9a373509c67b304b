#pragma once
// The 28 bytes of a device control block as Win32 lays them out, little-endian field by field: the form in
// which the settings keep the serial configuration.

#include "platform/Dcb.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

class DcbRecord {
public:
    using Bytes = std::array<std::uint8_t, kaplat::Dcb::Size>;

    static Bytes ToBytes(const kaplat::Dcb& dcb);
    // Null unless bytes holds exactly 28 bytes.
    static std::optional<kaplat::Dcb> FromBytes(std::span<const std::uint8_t> bytes);
};
