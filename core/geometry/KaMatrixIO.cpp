#include "core/geometry/KaMatrix.h"

#include "core/container/CZipWrapper.h"
#include "core/geometry/KaDoubleArrayIO.h"
#include "core/logging/KaDebugOutput.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaStringPrintf.h"

#include <algorithm>
#include <cstdarg>
#include <limits>
#include <ostream>
#include <vector>

namespace {

// Sizes whose element count does not fit the 32-bit count are refused.
bool FitsCount(std::int64_t rows, std::int64_t cols)
{
    return rows >= 0 && cols >= 0 && rows * cols <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

int KaMatrix::Read(KaReaderObject* reader)
{
    const std::int32_t rows = KaDoubleArrayIO::ReadCount(reader);
    const std::int32_t cols = KaDoubleArrayIO::ReadCount(reader);
    const std::vector<double> values =
        KaDoubleArrayIO::ReadNumbers(reader, std::int64_t{rows} * std::int64_t{cols});
    if (rows == m_rows && cols == m_cols)
        std::copy(values.begin(), values.end(), m_elements);
    else
        Set(values.data(), rows, cols);
    return 1;
}

std::ostream& KaMatrix::Write(std::ostream& os) const
{
    return os;
}

bool KaMatrix::ReadV9(CZipWrapper* zip)
{
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::vector<double> values;
    if (!zip || !zip->ReadValue(rows) || !zip->ReadValue(cols) || !FitsCount(rows, cols)
        || !KaDoubleArrayIO::Read(zip, std::int64_t{rows} * cols, &values))
        return false;
    if (rows == m_rows && cols == m_cols)
        std::copy(values.begin(), values.end(), m_elements);
    else
        Set(values.data(), rows, cols);
    return true;
}

bool KaMatrix::WriteV9(CZipWrapper* zip) const
{
    return zip && zip->WriteValue(m_rows) && zip->WriteValue(m_cols)
           && KaDoubleArrayIO::Write(zip, m_elements, Count());
}

std::string KaMatrix::RowText(std::int32_t r) const
{
    std::string text;
    for (std::int32_t c = 1; c <= m_cols; ++c)
        text += StringPrintfC("%11.7f ", GetElem(r, c));
    return text + "\n";
}

std::string KaMatrix::AsString() const
{
    std::string text;
    for (std::int32_t r = 1; r <= m_rows; ++r)
        text += RowText(r);
    return text;
}

void KaMatrix::DbgPrintf() const
{
    for (std::int32_t r = 1; r <= m_rows; ++r)
        dbgputs(RowText(r).c_str());
}

void KaMatrix::DbgPrintf(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    const std::string message = format ? StringVPrintf(format, args) : std::string();
    va_end(args);
    dbgputs((message + "\n").c_str());
    DbgPrintf();
}
