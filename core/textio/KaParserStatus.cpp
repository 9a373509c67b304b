#include "core/textio/KaParserStatus.h"

namespace {

const char* StatusName(std::int32_t status)
{
    switch (status) {
    case ParserStatusOK:
        return "ParserStatusOK";
    case ParserStatusEOF:
        return "ParserStatusEOF";
    case ParserErrorStream:
        return "ParserErrorStream";
    case ParserErrorUnterminatedString:
        return "ParserErrorUnterminatedString";
    case ParserErrorInvalidNumber:
        return "ParserErrorInvalidNumber";
    case ParserErrorNotSpecifiedToken:
        return "ParserErrorNotSpecifiedToken";
    }
    return "ParserStatus??";
}

} // namespace

KaParserStatus::~KaParserStatus() = default;

const char* KaParserStatus::what() const noexcept
{
    return StatusName(m_status);
}

std::wstring GetKaParserStatusText(eKaParserStatus status)
{
    const std::string name = StatusName(status);
    return std::wstring(name.begin(), name.end());
}
