/*
 * Catches records whose keyword the reader does not know and keeps them as text for the next save.
 * Attach registers Keep as the reader's handler; Keep then pulls tokens from the reader's own
 * stream until the value or block is complete, and Write puts out the collected texts.
 */
#include "app/project/CVemoUnknownRecords.h"

#include "core/textio/KaReader.h"

#include <ostream>

namespace {

// The token as the file held it.
std::string TokenText(const KaParserToken& token)
{
    switch (token.GetType()) {
    case KaTokString:
        // The quotes are put back so that the text reads as one string token again.
        return std::string("\"") + token.GetString() + '"';
    case KaTokBlockOpen:
        return "{";
    case KaTokBlockClose:
        return "}";
    default:
        return token.GetString();
    }
}

} // namespace

void CVemoUnknownRecords::Attach(KaReader& reader)
{
    reader.SkipUnknownToken(false);
    reader.SetUnknownTokenHdl(Link(this, &CVemoUnknownRecords::Keep));
}

std::int32_t CVemoUnknownRecords::Keep(void* object)
{
    KaReader& reader = *static_cast<KaReader*>(object);
    KaParser& parser = reader.GetParser();
    KaStreamParser tokens = reader.GetStreamParser();
    // Keyword and line must be copied before Next, which replaces the current token.
    Record record{parser.GetToken().GetString(), parser.GetToken().GetString(),
                  static_cast<std::size_t>(parser.GetStatus().GetLineNumber())};
    tokens.Next();
    switch (parser.GetToken().GetType()) {
    case KaTokKeyword:
    case KaTokBlockClose:
    case KaTokEOF:
        // A keyword without a value: the token belongs to the reader.
        parser.SkipNextParse(true);
        break;
    case KaTokBlockOpen:
        // Each round adds the current token and then counts the next one, so the brace that brings
        // depth to 0 is never added in the loop. For "X { 1 { 2 } }" the loop ends with "X { 1 { 2
        // }", and the last brace follows after it.
        for (int depth = 1; depth > 0;) {
            record.text += ' ' + TokenText(parser.GetToken());
            tokens.Next();
            switch (parser.GetToken().GetType()) {
            case KaTokEOF:
                return 1;
            case KaTokBlockOpen:
                ++depth;
                break;
            case KaTokBlockClose:
                --depth;
                break;
            default:
                break;
            }
        }
        record.text += " }";
        break;
    default:
        record.text += ' ' + TokenText(parser.GetToken());
        break;
    }
    m_records.push_back(std::move(record));
    return 1;
}

std::ostream& CVemoUnknownRecords::Write(std::ostream& os) const
{
    for (const Record& record : m_records)
        os << record.text << '\n';
    return os;
}
