#pragma once
// Matrices and vectors of a size fixed by their owner, read from the block text form and from binary
// records: a value of any other size is refused and the target left as it was. For use inside the library.

#include <cstdint>

class CZipWrapper;
class KaMatrix;
class KaReaderObject;
class KaVector;

// Throw the parser status (ParserErrorInvalidNumber) for another size.
void KaReadFixedSize(KaReaderObject* reader, KaMatrix& matrix, std::int32_t rows, std::int32_t cols);
void KaReadFixedSize(KaReaderObject* reader, KaVector& vector, std::int32_t length);
// False for a short record or another size.
bool KaReadFixedSizeV9(CZipWrapper* zip, KaMatrix& matrix, std::int32_t rows, std::int32_t cols);
bool KaReadFixedSizeV9(CZipWrapper* zip, KaVector& vector, std::int32_t length);
