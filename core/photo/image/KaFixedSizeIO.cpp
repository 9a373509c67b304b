/*
 * Each reader fills a temporary of the expected size, looks at the size it has after reading and
 * only then assigns it to the caller's object, so a refusal cannot leave that object half changed.
 * The text readers refuse by throwing through Require, the binary ones by returning false.
 */
#include "core/photo/image/KaFixedSizeIO.h"

#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaVector.h"
#include "core/textio/KaParser.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"

namespace {

void Require(KaReaderObject* reader, bool sizeFits)
{
    if (sizeFits)
        return;
    // The thrown status is a copy of the parser's current one with the code replaced, so whatever
    // else it records goes along.
    KaParserStatus status = reader->GetStreamParser().GetParser().GetStatus();
    status.SetStatusCode(ParserErrorInvalidNumber);
    throw status;
}

} // namespace

void KaReadFixedSize(KaReaderObject* reader, KaMatrix& matrix, std::int32_t rows, std::int32_t cols)
{
    KaMatrix read(rows, cols);
    read.Read(reader);
    Require(reader, read.GetZeilen() == rows && read.GetSpalten() == cols);
    matrix = read;
}

void KaReadFixedSize(KaReaderObject* reader, KaVector& vector, std::int32_t length)
{
    KaVector read(length);
    read.Read(reader);
    Require(reader, read.GetSize() == length);
    vector = read;
}

bool KaReadFixedSizeV9(CZipWrapper* zip, KaMatrix& matrix, std::int32_t rows, std::int32_t cols)
{
    KaMatrix read(rows, cols);
    if (!read.ReadV9(zip) || read.GetZeilen() != rows || read.GetSpalten() != cols)
        return false;
    matrix = read;
    return true;
}

bool KaReadFixedSizeV9(CZipWrapper* zip, KaVector& vector, std::int32_t length)
{
    KaVector read(length);
    if (!read.ReadV9(zip) || read.GetSize() != length)
        return false;
    vector = read;
    return true;
}
