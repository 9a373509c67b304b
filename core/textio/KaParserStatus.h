#pragma once
// Where the block text parser stands and how it fares; thrown as the parser's error.

#include "core/KasoExport.h"

#include <cstdint>
#include <exception>
#include <string>

enum eKaParserStatus : std::int32_t {
    ParserStatusOK = 0,
    ParserStatusEOF = 1,
    ParserErrorStream = 2,
    ParserErrorUnterminatedString = 3,
    ParserErrorInvalidNumber = 4,
    ParserErrorNotSpecifiedToken = 5,
};

KASO_API std::wstring GetKaParserStatusText(eKaParserStatus status);

class KASO_API KaParserStatus : public std::exception {
public:
    KaParserStatus() = default;
    KaParserStatus(const KaParserStatus&) = default;
    KaParserStatus& operator=(const KaParserStatus&) = default;
    ~KaParserStatus() override;

    // The name of the status code, as GetKaParserStatusText gives it.
    const char* what() const noexcept override;

    // Lines read so far; 1 for the first line.
    std::int32_t GetLineNumber() const { return m_line; }
    // Tokens read so far in the whole stream.
    std::int32_t GetTokenNumber() const { return m_token; }
    eKaParserStatus GetStatusCode() const { return static_cast<eKaParserStatus>(m_status); }
    void SetStatusCode(eKaParserStatus status) { m_status = status; }

private:
    friend class KaParser;

    std::int32_t m_line = 0;
    std::int32_t m_token = 0;
    std::int32_t m_status = ParserStatusOK;
};
