#include "core/geometry/KaIdTable.h"

#include "core/container/CZipWrapper.h"
#include "core/geometry/KaIdTokens.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaWriter.h"

#include <cstdint>
#include <ostream>
#include <vector>

namespace {

constexpr int kIdsPerLine = 10;

} // namespace

KaIdTable::~KaIdTable() = default;

int KaIdTable::Read(KaReaderObject* reader)
{
    KaReadIdTokens(reader, [this](unsigned int id) { Add(id); });
    return Size();
}

std::ostream& KaIdTable::Write(std::ostream& os) const
{
    for (int i = 0; i < Size(); ++i) {
        os << s10 << (*this)[i] << " ";
        if ((i + 1) % kIdsPerLine == 0)
            os << Kaendl;
    }
    return os << Kaendl;
}

bool KaIdTable::ReadV9(CZipWrapper* zip)
{
    std::int64_t count = 0;
    if (!zip || !zip->ReadValue(count))
        return false;
    if (count < 0 || count > static_cast<std::int64_t>(zip->ReadBytesLeft() / sizeof(std::uint32_t)))
        return false;
    std::vector<std::uint32_t> ids(static_cast<std::size_t>(count));
    for (std::uint32_t& id : ids) {
        if (!zip->ReadValue(id))
            return false;
    }
    for (std::uint32_t id : ids)
        Add(id);
    return true;
}

bool KaIdTable::WriteV9(CZipWrapper* zip) const
{
    if (!zip || !zip->WriteValue(std::int64_t{Size()}))
        return false;
    for (int i = 0; i < Size(); ++i) {
        if (!zip->WriteValue(std::uint32_t{(*this)[i]}))
            return false;
    }
    return true;
}
