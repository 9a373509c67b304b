/*
 * Turns the text form of a point label into a vector of tokens and back. SetTokenText cuts the
 * text at its braces and lets ParseToken judge what stands between them; what is rejected stays
 * literal text, so no input is an error. GetAsTokenText walks the vector and gets the names from
 * NameOf, which searches the same table as ParseToken, so both directions agree on them. The
 * registry methods add the conversion between wide and narrow text.
 */
#include "vemotools/cad/KaCadPointTextTokenSequenz.h"

#include "core/util/KaTextCodec.h"
#include "platform/Registry.h"

#include <optional>
#include <utility>

namespace {

using TokenKind = KaCadPointTextTokenSequenz::Kind;
using Token = KaCadPointTextTokenSequenz::Token;

struct TokenName {
    const wchar_t* name;
    TokenKind kind;
    int value;
};

// Names match whole and by case, so the order of the entries does not matter as long as each name,
// and each pair of kind and value, occurs once.
constexpr TokenName kNames[] = {
    {L"NL", TokenKind::LineBreak, 0}, {L"NR", TokenKind::Number, 0},    {L"NAME", TokenKind::Name, 0},
    {L"X", TokenKind::X, 0},          {L"Y", TokenKind::Y, 0},          {L"Z", TokenKind::Z, 0},
    {L"X2", TokenKind::X2, 0},        {L"Y2", TokenKind::Y2, 0},        {L"Z2", TokenKind::Z2, 0},
    {L"DZ", TokenKind::DeltaZ, 0},    {L"D", TokenKind::Distance, 0},   {L"V0", TokenKind::Value, 0},
    {L"V1", TokenKind::Value, 1},     {L"V2", TokenKind::Value, 2},     {L"V3", TokenKind::Value, 3},
};

bool HasDecimals(TokenKind kind)
{
    switch (kind) {
    case TokenKind::X:
    case TokenKind::Y:
    case TokenKind::Z:
    case TokenKind::X2:
    case TokenKind::Y2:
    case TokenKind::Z2:
    case TokenKind::DeltaZ:
    case TokenKind::Distance:
    case TokenKind::Value:
        return true;
    default:
        return false;
    }
}

// The token written between braces, or nothing when it is none.
std::optional<Token> ParseToken(const std::wstring& inner)
{
    // Without a colon, find gives npos and substr takes the whole text as the name. For Z:2 the
    // name is Z and the digits are 2.
    const std::size_t colon = inner.find(L':');
    const std::wstring name = inner.substr(0, colon);
    for (const TokenName& candidate : kNames) {
        if (name != candidate.name)
            continue;
        Token token;
        token.kind = candidate.kind;
        token.value = candidate.value;
        if (colon == std::wstring::npos)
            return token;
        const std::wstring digits = inner.substr(colon + 1);
        // Two digits at most keep the number below 100, so it cannot overflow; Z:13 passes here
        // and fails against kMaxDecimals below. NR:2 is no token, because NR has no decimals.
        if (!HasDecimals(token.kind) || digits.empty() || digits.size() > 2)
            return std::nullopt;
        int decimals = 0;
        for (wchar_t c : digits) {
            if (c < L'0' || c > L'9')
                return std::nullopt;
            decimals = decimals * 10 + (c - L'0');
        }
        if (decimals > KaCadPointTextTokenSequenz::kMaxDecimals)
            return std::nullopt;
        token.decimals = decimals;
        return token;
    }
    return std::nullopt;
}

const wchar_t* NameOf(const Token& token)
{
    for (const TokenName& candidate : kNames) {
        // The value is compared too, because V0 to V3 share one kind.
        if (candidate.kind == token.kind && candidate.value == token.value)
            return candidate.name;
    }
    return L"";
}

} // namespace

void KaCadPointTextTokenSequenz::SetTokenText(const std::wstring& tokenText)
{
    m_tokens.clear();
    auto addText = [this](const std::wstring& text) {
        if (text.empty())
            return;
        // Merged, so that two Text tokens never stand side by side: a{b comes in three pieces and
        // ends as one token.
        if (!m_tokens.empty() && m_tokens.back().kind == TokenKind::Text)
            m_tokens.back().text += text;
        else
            m_tokens.push_back(Token{TokenKind::Text, text, kDefaultDecimals, 0});
    };
    std::size_t at = 0;
    while (at < tokenText.size()) {
        const std::size_t open = tokenText.find(L'{', at);
        if (open == std::wstring::npos) {
            addText(tokenText.substr(at));
            break;
        }
        addText(tokenText.substr(at, open - at));
        const std::size_t close = tokenText.find(L'}', open + 1);
        const std::optional<Token> token =
            close == std::wstring::npos ? std::nullopt : ParseToken(tokenText.substr(open + 1, close - open - 1));
        // Only the brace becomes text and the scan goes on right behind it, since a token may
        // start inside the rejected part: {{X} gives the text { and then the token X.
        if (!token) {
            addText(L"{");
            at = open + 1;
            continue;
        }
        m_tokens.push_back(*token);
        at = close + 1;
    }
}

std::wstring KaCadPointTextTokenSequenz::GetAsTokenText() const
{
    std::wstring text;
    for (const Token& token : m_tokens) {
        if (token.kind == TokenKind::Text) {
            text += token.text;
            continue;
        }
        text += L"{";
        text += NameOf(token);
        if (HasDecimals(token.kind) && token.decimals != kDefaultDecimals)
            text += L":" + std::to_wstring(token.decimals);
        text += L"}";
    }
    return text;
}

bool KaCadPointTextTokenSequenz::ReadFromRegistry(const std::string& key, const std::string& value)
{
    const std::optional<std::string> text = kaplat::Registry::GetText(key, value);
    if (!text)
        return false;
    // Whatever text is stored can be parsed, so false means only that the registry gave none.
    SetTokenText(string2wstring(*text));
    return true;
}

bool KaCadPointTextTokenSequenz::SaveToRegistry(const std::string& key, const std::string& value) const
{
    return kaplat::Registry::SetText(key, value, wstring2string(GetAsTokenText()));
}
