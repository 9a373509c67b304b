#pragma once
// Reads and writes the element arrays of vectors and matrices: binary records and block text numbers.

#include <cstdint>
#include <vector>

class CZipWrapper;
class KaReaderObject;

class KaDoubleArrayIO {
public:
    // count doubles, little-endian; false when the record cannot hold them (values then untouched).
    static bool Read(CZipWrapper* zip, std::int64_t count, std::vector<double>* values);
    static bool Write(CZipWrapper* zip, const double* values, std::int64_t count);

    // The next token as a count; throws the parser status when it is not an integer or is negative.
    static std::int32_t ReadCount(KaReaderObject* reader);
    // count numbers, each integer or float token, any other token 0. Throws the parser status at a brace
    // or the end of the file before count values, and for a count above the 32-bit range.
    static std::vector<double> ReadNumbers(KaReaderObject* reader, std::int64_t count);
};
