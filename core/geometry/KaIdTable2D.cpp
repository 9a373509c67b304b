#include "core/geometry/KaIdTable2D.h"

#include "core/container/CZipWrapper.h"
#include "core/textio/KaParser.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace {

[[noreturn]] void FailTable(KaParser& parser, eKaParserStatus code)
{
    KaParserStatus status = parser.GetStatus();
    status.SetStatusCode(code);
    throw status;
}

bool FitsInt(std::int64_t size) { return size >= 0 && size <= std::numeric_limits<int>::max(); }

} // namespace

KaIdTable2D::KaIdTable2D() = default;

KaIdTable2D::KaIdTable2D(int width, int height) : m_grid(width, height) {}

KaIdTable2D::KaIdTable2D(const KaIdTable2D& other) = default;

KaIdTable2D& KaIdTable2D::operator=(const KaIdTable2D& other) = default;

KaIdTable2D::~KaIdTable2D() = default;

int KaIdTable2D::Read(KaReaderObject* reader)
{
    KaStreamParser tokens = reader->GetStreamParser();
    KaParser& parser = tokens.GetParser();
    const std::int32_t width = parser.GetTokenInt();
    tokens.Next();
    const std::int32_t height = parser.GetTokenInt();
    tokens.Next();
    if (!Grid::CanAllocate(width, height))
        FailTable(parser, ParserErrorInvalidNumber);
    // The ids are collected first, so that a text that cannot back its sizes allocates no grid.
    std::vector<unsigned int> ids;
    const std::int64_t count = std::int64_t{width} * height;
    for (std::int64_t i = 0; i < count; ++i) {
        ids.push_back(static_cast<unsigned int>(parser.GetTokenInt()));
        tokens.Next();
    }
    Grid grid(width, height);
    std::copy(ids.begin(), ids.end(), grid.Data());
    m_grid = std::move(grid);
    return 1;
}

std::ostream& KaIdTable2D::Write(std::ostream& os) const { return os; }

bool KaIdTable2D::ReadV9(CZipWrapper* zip)
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (!zip || !zip->ReadValue(width) || !zip->ReadValue(height))
        return false;
    if (!FitsInt(width) || !FitsInt(height) || !Grid::CanAllocate(width, height)
        || width * height > static_cast<std::int64_t>(zip->ReadBytesLeft() / sizeof(std::uint32_t)))
        return false;
    Grid grid(static_cast<int>(width), static_cast<int>(height));
    for (std::size_t i = 0; i < grid.Size(); ++i) {
        std::uint32_t id = 0;
        if (!zip->ReadValue(id))
            return false;
        grid[i] = id;
    }
    m_grid = std::move(grid);
    return true;
}

bool KaIdTable2D::WriteV9(CZipWrapper* zip) const
{
    if (!zip || !zip->WriteValue(std::int64_t{m_grid.GetWidth()})
        || !zip->WriteValue(std::int64_t{m_grid.GetHeight()}))
        return false;
    for (std::size_t i = 0; i < m_grid.Size(); ++i) {
        if (!zip->WriteValue(std::uint32_t{m_grid[i]}))
            return false;
    }
    return true;
}
