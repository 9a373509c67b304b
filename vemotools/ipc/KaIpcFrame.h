#pragma once
// One frame between the two programs: a 20-byte little-endian header (magic "KVIP", version, kind, sequence
// number, message id, payload size) and the payload. An acknowledgement carries the sequence number and id of
// the message it answers and a 4-byte result: 1 handled, 0 refused.

#include "vemotools/VemoToolsExport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct VEMOTOOLS_API KaIpcFrame {
    static constexpr std::size_t kHeaderSize = 20;
    static constexpr std::array<unsigned char, 4> kMagic = {'K', 'V', 'I', 'P'};
    static constexpr std::uint16_t kVersion = 1;
    // The largest payload taken; a larger one is read past and refused.
    static constexpr std::uint32_t kMaxPayload = 64u << 20;
    static constexpr std::uint32_t kAcknowledgeSize = 4;

    enum Kind : std::uint16_t { Message = 1, Acknowledge = 2 };
    // The result an acknowledgement carries.
    enum AckResult : std::int32_t { AckRefused = 0, AckHandled = 1 };

    // What a header says about its frame.
    enum class Check {
        Ok,
        BadMagic,   // not the start of a frame: the stream cannot be followed any more
        BadVersion, // a frame, but of another version: its payload is read past and refused
        BadKind,    // likewise for an unknown kind
        TooLarge,   // likewise for a payload above kMaxPayload
    };

    std::uint16_t version = kVersion;
    std::uint16_t kind = Message;
    std::uint32_t sequence = 0;
    std::uint32_t id = 0;
    std::uint32_t size = 0; // payload bytes announced by the header
    std::vector<unsigned char> payload;
    // The payload was read past, not kept (see Check).
    bool skipped = false;

    // The header with this frame's fields and the magic.
    std::array<unsigned char, kHeaderSize> EncodeHeader() const;
    // The fields of a header; the magic is checked by Inspect.
    static KaIpcFrame DecodeHeader(const unsigned char* header);
    static Check Inspect(const unsigned char* header);

    // The acknowledgement of message: handled says whether it was handled (AckHandled) or refused (AckRefused).
    static KaIpcFrame MakeAcknowledge(const KaIpcFrame& message, bool handled);
    // The result of an acknowledgement: true only for a 4-byte result AckHandled.
    bool AcknowledgesHandled() const;
};
