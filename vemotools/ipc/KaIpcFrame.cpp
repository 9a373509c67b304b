/*
 * Converts between frame fields and the fixed header bytes, and judges a header before its payload
 * is read. A reader calls Inspect first and DecodeHeader for the sizes and ids; a receiver answers
 * with MakeAcknowledge, whose result the sender reads through AcknowledgesHandled.
 */
#include "vemotools/ipc/KaIpcFrame.h"

#include "core/container/KaLittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

// The type of value decides how many bytes are written, so changing a field's type would shift or
// overwrite its neighbours in the header.
template <class T>
void Put(unsigned char* at, T value)
{
    const auto bytes = KaToLittleEndian(value);
    std::copy(bytes.begin(), bytes.end(), at);
}

} // namespace

std::array<unsigned char, KaIpcFrame::kHeaderSize> KaIpcFrame::EncodeHeader() const
{
    std::array<unsigned char, kHeaderSize> header{};
    std::copy(kMagic.begin(), kMagic.end(), header.begin());
    // Offsets follow from the widths: 4 bytes of magic, two 16-bit fields at 4 and 6, then three
    // 32-bit fields at 8, 12 and 16, which end at byte 20. DecodeHeader must use the same offsets.
    Put(header.data() + 4, version);
    Put(header.data() + 6, kind);
    Put(header.data() + 8, sequence);
    Put(header.data() + 12, id);
    Put(header.data() + 16, size);
    return header;
}

KaIpcFrame KaIpcFrame::DecodeHeader(const unsigned char* header)
{
    KaIpcFrame frame;
    frame.version = KaFromLittleEndian<std::uint16_t>(header + 4);
    frame.kind = KaFromLittleEndian<std::uint16_t>(header + 6);
    frame.sequence = KaFromLittleEndian<std::uint32_t>(header + 8);
    frame.id = KaFromLittleEndian<std::uint32_t>(header + 12);
    frame.size = KaFromLittleEndian<std::uint32_t>(header + 16);
    return frame;
}

KaIpcFrame::Check KaIpcFrame::Inspect(const unsigned char* header)
{
    // The magic comes first because the other fields mean nothing without it. The first mismatch
    // wins: a frame of version 2 with an oversized payload is reported as BadVersion. A payload of
    // exactly kMaxPayload bytes still passes.
    if (std::memcmp(header, kMagic.data(), kMagic.size()) != 0)
        return Check::BadMagic;
    const KaIpcFrame frame = DecodeHeader(header);
    if (frame.version != kVersion)
        return Check::BadVersion;
    if (frame.kind != Message && frame.kind != Acknowledge)
        return Check::BadKind;
    if (frame.size > kMaxPayload)
        return Check::TooLarge;
    return Check::Ok;
}

KaIpcFrame KaIpcFrame::MakeAcknowledge(const KaIpcFrame& message, bool handled)
{
    KaIpcFrame ack;
    ack.kind = Acknowledge;
    ack.sequence = message.sequence;
    ack.id = message.id;
    ack.size = kAcknowledgeSize;
    const auto result = KaToLittleEndian(std::int32_t{handled ? AckHandled : AckRefused});
    ack.payload.assign(result.begin(), result.end());
    return ack;
}

bool KaIpcFrame::AcknowledgesHandled() const
{
    // The size test must stay on the left, since it keeps the 4-byte read inside the payload. The
    // kind is not looked at, so the caller has to know that this is an acknowledgement.
    return payload.size() == kAcknowledgeSize && KaFromLittleEndian<std::int32_t>(payload.data()) == AckHandled;
}
