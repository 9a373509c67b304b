#include "core/textio/KaParserStatus.h"

KaParserStatus::~KaParserStatus() = default;

std::wstring GetKaParserStatusText(eKaParserStatus status)
{
    switch (status) {
    case ParserStatusOK:
        return L"ParserStatusOK";
    case ParserStatusEOF:
        return L"ParserStatusEOF";
    case ParserErrorStream:
        return L"ParserErrorStream";
    case ParserErrorUnterminatedString:
        return L"ParserErrorUnterminatedString";
    case ParserErrorInvalidNumber:
        return L"ParserErrorInvalidNumber";
    case ParserErrorNotSpecifiedToken:
        return L"ParserErrorNotSpecifiedToken";
    }
    return L"ParserStatus??";
}
