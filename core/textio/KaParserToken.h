#pragma once
// The token the block text parser read last: its type, its value and its text in the parser's line.

#include "core/KasoExport.h"

#include <cstdint>

enum eKaTokentype : std::int32_t {
    KaTokOther = 0,   // a word without digits and letters, such as a lone "-"
    KaTokInt = 1,
    KaTokFloat = 2,
    KaTokNumber = 3,  // integer or float; only asked for, never read
    KaTokKeyword = 4,
    KaTokString = 5,  // quoted string
    KaTokBlockOpen = 7,
    KaTokBlockClose = 8,
    KaTokEOF = 9,
};

class KASO_API KaParserToken {
public:
    eKaTokentype GetType() const { return m_type; }
    // The low 32 bits of an integer, so that unsigned values read back too.
    std::int32_t GetInt() const { return m_int; }
    double GetFloat() const { return m_float; }
    // Valid until the next token is read.
    const char* GetString() const { return m_text; }
    // The number an integer or float token stands for, also where an integer does not fit 32 bits; 0.0
    // for every other type.
    double GetNumber() const { return m_type == KaTokInt || m_type == KaTokFloat ? m_float : 0.0; }

private:
    friend class KaParser;

    eKaTokentype m_type = KaTokOther;
    std::int32_t m_int = 0;
    double m_float = 0.0;
    const char* m_text = "";
};
