#pragma once
// The keywords of one record in braces ("KaPhoto { ... }"), each with what reads its value: registered on
// the record's reader object, then read up to the record's closing brace. A value that a function reads
// token by token may stand in braces of its own ("TYPE { 0 7 }") or not ("TYPE 0 7").
//
// Lives on the stack of the function that reads the record, as long as DoProcess runs.

#include "core/KasoExport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class KaReaderObject;

class KASO_API KaRecordKeywords {
public:
    using Read = std::function<void(KaReaderObject*)>;

    // record: the reader object whose Link reads the record, standing at the record's first token.
    explicit KaRecordKeywords(KaReaderObject* record);
    ~KaRecordKeywords();
    KaRecordKeywords(const KaRecordKeywords&) = delete;
    KaRecordKeywords& operator=(const KaRecordKeywords&) = delete;

    // read takes the value token by token from the keyword object's current token, reading on past the
    // last one (as KaStreamParser does). A braced value must then stand at its closing brace, else the
    // parser status is thrown with ParserErrorNotSpecifiedToken.
    void Value(const char* keyword, Read read);
    // read takes the one token of the value without reading on.
    void Token(const char* keyword, Read read);
    // The value is a block that read takes up to its closing brace, which is then the current token.
    void Block(const char* keyword, Read read);
    // One token into the target.
    void Value(const char* keyword, std::int32_t* target);
    void Value(const char* keyword, std::uint32_t* target);
    void Value(const char* keyword, bool* target);
    void Value(const char* keyword, double* target);
    void Value(const char* keyword, std::wstring* target);

    // Reads the record's keywords up to its closing brace; the reader object's result.
    int DoProcess();

private:
    class Call;

    // Registers keyword with a Link to call.
    void Register(const char* keyword, Read call);
    // Reads a value with read, leaving the reader where the record's walk goes on.
    void ReadValue(KaReaderObject* keyword, const Read& read) const;

    KaReaderObject* m_record;
    // Blocks open at the record's first token: one more at a value's first token means a braced value.
    std::int32_t m_blocks;
    std::vector<std::unique_ptr<Call>> m_calls;
};
