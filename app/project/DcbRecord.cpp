/*
 * Converts a device control block to and from a fixed 28-byte record, field by field, so that
 * neither padding nor the byte order of the machine matters. Writer and reader each advance an
 * offset by the size of the field just handled, so both chains must name the same fields in the
 * same order.
 */
#include "app/project/DcbRecord.h"

#include "core/container/KaLittleEndian.h"

#include <algorithm>

namespace {

using kaplat::Dcb;

// Appends and takes the fields in the order of the Win32 structure.
class FieldWriter {
public:
    explicit FieldWriter(DcbRecord::Bytes& bytes) : m_bytes(bytes) {}

    // The operand's type alone decides how many bytes are written; nothing here checks the end of
    // the array.
    template <KaRecordNumber T>
    FieldWriter& operator<<(T value)
    {
        const auto le = KaToLittleEndian(value);
        std::copy(le.begin(), le.end(), m_bytes.begin() + m_offset);
        m_offset += le.size();
        return *this;
    }

private:
    DcbRecord::Bytes& m_bytes;
    std::size_t m_offset = 0;
};

class FieldReader {
public:
    explicit FieldReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    template <KaRecordNumber T>
    FieldReader& operator>>(T& value)
    {
        value = KaFromLittleEndian<T>(m_bytes.data() + m_offset);
        m_offset += sizeof(T);
        return *this;
    }
    // Plain char is a type distinct from std::int8_t, so the inner call picks the template and
    // does not recurse.
    FieldReader& operator>>(char& value)
    {
        std::int8_t byte = 0;
        *this >> byte;
        value = static_cast<char>(byte);
        return *this;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_offset = 0;
};

} // namespace

DcbRecord::Bytes DcbRecord::ToBytes(const Dcb& dcb)
{
    Bytes bytes{};
    FieldWriter out(bytes);
    // The sizes add up to the whole record: three fields of 4 bytes, three of 2, eight of 1 and a
    // last one of 2 give 28.
    out << dcb.DCBlength << dcb.BaudRate << dcb.Flags << dcb.wReserved << dcb.XonLim << dcb.XoffLim << dcb.ByteSize
        << dcb.Parity << dcb.StopBits << static_cast<std::int8_t>(dcb.XonChar) << static_cast<std::int8_t>(dcb.XoffChar)
        << static_cast<std::int8_t>(dcb.ErrorChar) << static_cast<std::int8_t>(dcb.EofChar)
        << static_cast<std::int8_t>(dcb.EvtChar) << dcb.wReserved1;
    return bytes;
}

std::optional<Dcb> DcbRecord::FromBytes(std::span<const std::uint8_t> bytes)
{
    // The reader does no bounds check, so a shorter record has to be refused before the first
    // field is read.
    if (bytes.size() != Dcb::Size)
        return std::nullopt;
    Dcb dcb;
    FieldReader in(bytes);
    in >> dcb.DCBlength >> dcb.BaudRate >> dcb.Flags >> dcb.wReserved >> dcb.XonLim >> dcb.XoffLim >> dcb.ByteSize
        >> dcb.Parity >> dcb.StopBits >> dcb.XonChar >> dcb.XoffChar >> dcb.ErrorChar >> dcb.EofChar >> dcb.EvtChar
        >> dcb.wReserved1;
    return dcb;
}
