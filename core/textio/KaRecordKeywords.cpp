#include "core/textio/KaRecordKeywords.h"

#include "core/objects/Link.h"
#include "core/objects/LinkHdl.h"
#include "core/textio/KaParser.h"
#include "core/textio/KaQuotedText.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"
#include "core/util/KaTextCodec.h"

#include <utility>

class KaRecordKeywords::Call : public LinkHdl {
public:
    explicit Call(Read read) : m_read(std::move(read)) {}

    std::int32_t Run(void* keyword)
    {
        m_read(static_cast<KaReaderObject*>(keyword));
        return 1;
    }

private:
    Read m_read;
};

KaRecordKeywords::KaRecordKeywords(KaReaderObject* record)
    : m_record(record)
    , m_blocks(record->GetStreamParser().GetParser().GetOpenBlocks())
{
}

KaRecordKeywords::~KaRecordKeywords() = default;

void KaRecordKeywords::Register(const char* keyword, Read call)
{
    Call* link = m_calls.emplace_back(std::make_unique<Call>(std::move(call))).get();
    KaReaderObject object(keyword, Link(link, &Call::Run));
    m_record->RegisterObject(object);
}

void KaRecordKeywords::ReadValue(KaReaderObject* keyword, const Read& read) const
{
    KaParser& parser = keyword->GetStreamParser().GetParser();
    const bool braced = parser.GetOpenBlocks() > m_blocks;
    read(keyword);
    if (braced)
        parser.GetToken(KaTokBlockClose);
    else
        // The reader stands at the token after the value, which the record's walk takes next.
        parser.SkipNextParse(true);
}

void KaRecordKeywords::Value(const char* keyword, Read read)
{
    Register(keyword, [this, read = std::move(read)](KaReaderObject* object) { ReadValue(object, read); });
}

void KaRecordKeywords::Token(const char* keyword, Read read)
{
    Value(keyword, [read = std::move(read)](KaReaderObject* object) {
        read(object);
        object->GetStreamParser().Next();
    });
}

void KaRecordKeywords::Block(const char* keyword, Read read) { Register(keyword, std::move(read)); }

void KaRecordKeywords::Value(const char* keyword, std::int32_t* target)
{
    Token(keyword, [target](KaReaderObject* o) { *target = o->GetStreamParser().GetParser().GetTokenInt(); });
}

void KaRecordKeywords::Value(const char* keyword, std::uint32_t* target)
{
    Token(keyword, [target](KaReaderObject* o) {
        *target = static_cast<std::uint32_t>(o->GetStreamParser().GetParser().GetTokenInt());
    });
}

void KaRecordKeywords::Value(const char* keyword, bool* target)
{
    Token(keyword, [target](KaReaderObject* o) { *target = o->GetStreamParser().GetParser().GetTokenInt() != 0; });
}

void KaRecordKeywords::Value(const char* keyword, double* target)
{
    Token(keyword, [target](KaReaderObject* o) { *target = o->GetStreamParser().GetParser().GetTokenNumber(); });
}

void KaRecordKeywords::Value(const char* keyword, std::wstring* target)
{
    Token(keyword, [target](KaReaderObject* o) {
        *target = string2wstring(KaDecodeQuotedText(o->GetStreamParser().GetParser().GetTokenString()));
    });
}

int KaRecordKeywords::DoProcess() { return m_record->DoProcess(); }
