#include "core/geometry/KaDoubleArrayIO.h"

#include "core/container/CZipWrapper.h"
#include "core/textio/KaParser.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"

#include <limits>
#include <utility>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace double_array_io {
namespace {

[[noreturn]] void Fail(KaParser& parser, eKaParserStatus code)
{
    KaParserStatus status = parser.GetStatus();
    status.SetStatusCode(code);
    throw status;
}

} // namespace
} // namespace double_array_io

bool KaDoubleArrayIO::Read(CZipWrapper* zip, std::int64_t count, std::vector<double>* values)
{
    if (!zip || count < 0 || count > static_cast<std::int64_t>(zip->ReadBytesLeft() / sizeof(double)))
        return false;
    std::vector<double> read(static_cast<std::size_t>(count));
    for (double& value : read) {
        if (!zip->ReadValue(value))
            return false;
    }
    *values = std::move(read);
    return true;
}

bool KaDoubleArrayIO::Write(CZipWrapper* zip, const double* values, std::int64_t count)
{
    if (!zip)
        return false;
    for (std::int64_t i = 0; i < count; ++i) {
        if (!zip->WriteValue(values[i]))
            return false;
    }
    return true;
}

std::int32_t KaDoubleArrayIO::ReadCount(KaReaderObject* reader)
{
    KaStreamParser tokens = reader->GetStreamParser();
    KaParser& parser = tokens.GetParser();
    const std::int32_t count = parser.GetTokenInt();
    if (count < 0)
        double_array_io::Fail(parser, ParserErrorInvalidNumber);
    tokens.Next();
    return count;
}

std::vector<double> KaDoubleArrayIO::ReadNumbers(KaReaderObject* reader, std::int64_t count)
{
    KaStreamParser tokens = reader->GetStreamParser();
    KaParser& parser = tokens.GetParser();
    // Grows with the tokens read, so that a count the file cannot back allocates nothing.
    if (count > std::numeric_limits<std::int32_t>::max())
        double_array_io::Fail(parser, ParserErrorInvalidNumber);
    std::vector<double> values;
    for (std::int64_t i = 0; i < count; ++i) {
        switch (parser.GetToken().GetType()) {
        case KaTokBlockOpen:
        case KaTokBlockClose:
        case KaTokEOF:
            double_array_io::Fail(parser, ParserErrorNotSpecifiedToken);
        default:
            values.push_back(parser.GetToken().GetNumber());
            tokens.Next();
            break;
        }
    }
    return values;
}
