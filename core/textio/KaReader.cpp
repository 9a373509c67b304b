#include "core/textio/KaReader.h"

#include "core/logging/KaApplicationLogger.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaTextCodec.h"
#include "core/util/KaStringPrintf.h"

#include <filesystem>
#include <locale>
#include <system_error>

namespace {

// Counts the nested walks of one reader for as long as a walk runs.
class WalkScope {
public:
    explicit WalkScope(int& depth) : m_depth(depth) { ++m_depth; }
    ~WalkScope() { --m_depth; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    int& m_depth;
};

// A value that is no block is read at the level of its keyword. The keywords its reader registers there for
// it (a record written without braces) end with the call, as a block's level would: they may point into
// the reader's stack frame.
class KeywordsOfTheCall {
public:
    KeywordsOfTheCall(KaReaderInstance& level, TKaBaseListHeader<KaReaderObject>& spare)
        : m_level(level), m_spare(spare), m_last(level.GetObjects().Last())
    {
    }
    ~KeywordsOfTheCall()
    {
        if (m_level.GetObjects().Last() != m_last)
            m_level.ReleaseObjectsAfter(m_last, m_spare);
    }
    KeywordsOfTheCall(const KeywordsOfTheCall&) = delete;
    KeywordsOfTheCall& operator=(const KeywordsOfTheCall&) = delete;

private:
    KaReaderInstance& m_level;
    TKaBaseListHeader<KaReaderObject>& m_spare;
    KaReaderObject* m_last;
};

bool IsTypedValue(const KaReaderObject& object)
{
    const std::int32_t type = object.GetType();
    return type != KaReadLink && type != KaReadLinkPair;
}

} // namespace

KaReader::KaReader(const std::wstring& fileName)
    : m_fileName(fileName)
{
    m_stream.imbue(std::locale::classic());
    const std::string path = KaResolvePathNoCase(fileName);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        m_stream.setstate(std::ios::failbit);
    else
        m_stream.open(path);
    NewInstance();
}

KaReader::KaReader(KaReader&& other)
    : m_parser(other.m_parser)
{
    TakeOver(other);
}

KaReader& KaReader::operator=(KaReader&& other)
{
    if (this != &other) {
        m_parser = other.m_parser;
        TakeOver(other);
    }
    return *this;
}

KaReader::~KaReader() = default;

void KaReader::TakeOver(KaReader& other)
{
    m_fileName = std::move(other.m_fileName);
    m_stream = std::move(other.m_stream);
    m_skipUnknown = other.m_skipUnknown;
    m_simpleMode = other.m_simpleMode;
    m_levels.Destroy();
    other.m_levels.MoveTo(&m_levels);
    for (KaReaderInstance* level = m_levels.First(); level; level = static_cast<KaReaderInstance*>(level->Next()))
        level->SetReader(this);
    m_current = other.m_current;
    m_unknownTokenHandler = other.m_unknownTokenHandler;
    m_parserErrorHandler = other.m_parserErrorHandler;
    m_errors.Destroy();
    other.m_errors.MoveTo(&m_errors);
    m_stopped = other.m_stopped;
    m_truncationNoted = other.m_truncationNoted;
    other.NewInstance();
}

KaReaderObject* KaReader::RegisterObject(KaReaderObject& object)
{
    KaReaderObject* copy = m_spareObjects.SubtractLast();
    if (copy)
        *copy = object;
    else
        copy = new KaReaderObject(object);
    m_current->GetObjects().Add(copy);
    copy->m_reader = this;
    return copy;
}

Link KaReader::SetParserErrorHdl(const Link& handler)
{
    const Link previous = m_parserErrorHandler;
    m_parserErrorHandler = handler;
    return previous;
}

Link KaReader::SetUnknownTokenHdl(const Link& handler)
{
    const Link previous = m_unknownTokenHandler;
    m_unknownTokenHandler = handler;
    return previous;
}

int KaReader::UnknownTokenFound()
{
    return m_unknownTokenHandler.Call(this);
}

int KaReader::ParserError()
{
    return m_parserErrorHandler.Call(this);
}

void KaReader::NewInstance()
{
    KaReaderInstance* level = m_spareLevels.SubtractLast();
    m_current = m_levels.Add(level ? level : new KaReaderInstance(this));
}

void KaReader::ReleaseInstance()
{
    if (m_levels.First() != m_levels.Last()) {
        KaReaderInstance* level = m_levels.Subtract(m_current);
        level->ReleaseObjects(m_spareObjects);
        m_spareLevels.Add(level);
        m_current = m_levels.Last();
    }
}

bool KaReader::AtEnd() const
{
    const eKaParserStatus code = m_parser.GetStatus().GetStatusCode();
    return code == ParserStatusEOF || code == ParserErrorStream;
}

eKaTokentype KaReader::NextToken()
{
    if (m_parser.IsSkipNextParse())
        m_parser.SkipNextParse(false);
    else
        m_parser.ParseForToken(m_stream);
    return m_parser.GetToken().GetType();
}

int KaReader::DoProcess(bool wholeFile)
{
    if (m_walkDepth == 0)
        m_stopped = false;
    const WalkScope scope(m_walkDepth);
    if (m_simpleMode)
        return DoProcessSimpleMode(wholeFile);

    bool goOn = !AtEnd();
    bool reuseToken = false;
    while (goOn && !m_stopped) {
        try {
            if (!reuseToken)
                NextToken();
            reuseToken = false;
            goOn = Step(wholeFile, reuseToken);
        } catch (const KaParserStatus& status) {
            goOn = Failed(status);
        }
    }
    NoteOpenBlocksAtEnd();
    return 1;
}

int KaReader::DoProcessSimpleMode(bool /*wholeFile*/)
{
    KaReaderObject* object = m_current->GetObjects().First();
    if (!object)
        return 1;
    bool goOn = !AtEnd();
    while (goOn && !m_stopped) {
        try {
            if (NextToken() == KaTokEOF)
                break;
            object->KeywordFound();
            goOn = !AtEnd();
        } catch (const KaParserStatus& status) {
            goOn = Failed(status);
        }
    }
    NoteOpenBlocksAtEnd();
    return 1;
}

bool KaReader::Step(bool wholeFile, bool& reuseToken)
{
    switch (m_parser.GetToken().GetType()) {
    case KaTokKeyword:
        return KeywordStep(wholeFile, reuseToken);
    case KaTokBlockClose:
        return wholeFile;
    case KaTokEOF:
        return false;
    default:
        break;
    }
    KaReaderObject* catchAll = m_current->Find(KaReaderObject::NotDefined);
    if (!catchAll) {
        m_parser.GetStatus().SetStatusCode(ParserErrorNotSpecifiedToken);
        throw m_parser.GetStatus();
    }
    const KeywordsOfTheCall scope(*m_current, m_spareObjects);
    catchAll->KeywordFound();
    return !AtEnd() && !m_stopped;
}

bool KaReader::KeywordStep(bool wholeFile, bool& reuseToken)
{
    KaReaderObject* object = m_current->Find(m_parser.GetToken().GetString());
    if (!object)
        return UnknownKeywordStep(reuseToken);
    if (NextToken() != KaTokBlockOpen) {
        ValueFound(*object);
        return !AtEnd() && !m_stopped;
    }

    NextToken();
    NewInstance();
    try {
        object->KeywordFound();
    } catch (...) {
        ReleaseInstance();
        throw;
    }
    ReleaseInstance();
    if (m_stopped)
        return false;
    switch (NextToken()) {
    case KaTokKeyword:
        reuseToken = true;
        return true;
    case KaTokBlockClose:
        return wholeFile;
    default:
        return !AtEnd();
    }
}

bool KaReader::UnknownKeywordStep(bool& reuseToken)
{
    if (!m_skipUnknown) {
        if (UnknownTokenFound() == 0) {
            m_stopped = true;
            return false;
        }
        return !AtEnd();
    }
    switch (NextToken()) {
    case KaTokBlockOpen:
        SkipCurrentBlock();
        break;
    case KaTokBlockClose:
        // The keyword had no value: the brace still closes the record.
        reuseToken = true;
        break;
    default:
        break;
    }
    return !AtEnd();
}

void KaReader::ValueFound(KaReaderObject& object)
{
    const KeywordsOfTheCall scope(*m_current, m_spareObjects);
    try {
        object.KeywordFound();
    } catch (const KaParserStatus& status) {
        if (status.GetStatusCode() == ParserStatusEOF && IsTypedValue(object))
            NoteTruncation();
        throw;
    }
}

void KaReader::SkipCurrentBlock()
{
    AddError(m_parser.GetStatus());
    for (int depth = 1; depth > 0;) {
        switch (NextToken()) {
        case KaTokBlockOpen:
            ++depth;
            break;
        case KaTokBlockClose:
            --depth;
            break;
        case KaTokEOF:
            return;
        default:
            break;
        }
    }
}

bool KaReader::Failed(const KaParserStatus& status)
{
    if (status.GetStatusCode() == ParserStatusEOF)
        return false;
    AddError(status);
    const bool goOn = ParserError() != 0;
    // Nothing more can be read from a failed stream.
    if (!goOn || m_parser.GetStatus().GetStatusCode() == ParserErrorStream)
        m_stopped = true;
    return goOn && !AtEnd() && !m_stopped;
}

void KaReader::AddError(const KaParserStatus& status)
{
    m_errors.Add(new KaReaderError(status));
}

void KaReader::NoteTruncation()
{
    if (m_truncationNoted)
        return;
    m_truncationNoted = true;
    KaParserStatus status = m_parser.GetStatus();
    status.SetStatusCode(ParserStatusEOF);
    AddError(status);
}

void KaReader::NoteOpenBlocksAtEnd()
{
    if (m_parser.GetToken().GetType() == KaTokEOF && m_parser.GetOpenBlocks() > 0)
        NoteTruncation();
}

void KaReader::LogErrorsToApplicationLogger() const
{
    if (m_errors.IsEmpty())
        return;
    // Formatted here, so that a "%" in the file name reaches the log as it is.
    const std::wstring heading = StringPrintf(L"%d Read Error(s) in %ls:", GetReadErrorCount(), m_fileName.c_str());
    KaApplicationLogger::LogText(2, heading.c_str());
    for (const KaReaderError* error = m_errors.First(); error; error = error->NextConst()) {
        const std::wstring line = StringPrintf(L" - Line: % 06d, Status : %ls", error->GetLineNumber(),
                                               GetKaParserStatusText(error->GetStatusCode()).c_str());
        KaApplicationLogger::LogText(2, line.c_str());
    }
}

int KaReaderObject::KeywordFound()
{
    KaParser& parser = m_reader->GetParser();
    switch (m_type) {
    case KaReadLinkPair:
    case KaReadLink:
        m_link.Call(this);
        break;
    case KaReadInt: {
        const std::int32_t value = parser.GetTokenInt();
        if (m_isBool)
            *static_cast<bool*>(m_target) = value != 0;
        else
            *static_cast<std::int32_t*>(m_target) = value;
        break;
    }
    case KaReadDouble:
        *static_cast<double*>(m_target) = parser.GetTokenNumber();
        break;
    case KaReadString:
        *static_cast<std::string*>(m_target) = parser.GetTokenString();
        break;
    case KaReadWideString:
        *static_cast<std::wstring*>(m_target) = string2wstring(parser.GetTokenString());
        break;
    default:
        break;
    }
    return 1;
}
