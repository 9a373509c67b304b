#pragma once
// Keyword-driven reader of the block text format: walks a file and hands each keyword's value to the
// object registered for it at the current nesting level.

#include "core/KasoExport.h"
#include "core/objects/Link.h"
#include "core/objects/TKaBaseListHeader.h"
#include "core/textio/KaParser.h"
#include "core/textio/KaReaderError.h"
#include "core/textio/KaReaderInstance.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"

#include <fstream>
#include <string>

class KASO_API KaReader {
public:
    // A file that cannot be opened gives one stream error on the first read.
    explicit KaReader(const std::wstring& fileName);
    KaReader(KaReader&& other);
    KaReader& operator=(KaReader&& other);
    KaReader(const KaReader&) = delete;
    KaReader& operator=(const KaReader&) = delete;
    virtual ~KaReader();

    // Registers a copy of object at the current nesting level and returns the copy. A copy registered while
    // a keyword's value that is no block is read (a record without braces) ends with that value.
    KaReaderObject* RegisterObject(KaReaderObject& object);

    // Walks the tokens up to the end of the file; with wholeFile false a closing brace at this level ends
    // the walk (a nested record), with wholeFile true it is passed over. Errors go to the error list; the
    // walk stops at the first one unless the parser-error handler says to go on. Returns 1.
    int DoProcess(bool wholeFile);
    // Skips to the brace that closes the block just opened, noting the skip as an error entry.
    void SkipCurrentBlock();

    // Both handlers are called with the reader and return non-zero to go on. Each returns the Link it
    // replaces.
    Link SetParserErrorHdl(const Link& handler);
    Link SetUnknownTokenHdl(const Link& handler);
    // On by default: an unknown keyword and its value or block are skipped.
    void SkipUnknownToken(bool skip) { m_skipUnknown = skip; }
    // The first object registered at the current level receives every token.
    void SetSimpleMode(bool simple) { m_simpleMode = simple; }

    KaParser& GetParser() { return m_parser; }
    KaStreamParser GetStreamParser() { return KaStreamParser(m_stream, m_parser); }
    const std::wstring& GetFileName() const { return m_fileName; }

    int GetReadErrorCount() const { return m_errors.Count(); }
    const KaReaderErrorList* GetReaderErrorList() const { return &m_errors; }
    // Logs the error count and file name, then line and status of every error, at level 2.
    void LogErrorsToApplicationLogger() const;

    virtual int UnknownTokenFound();
    virtual int ParserError();

private:
    // The helpers of the walk are inline, defined in KaReader.cpp only: direct calls that the compiler may
    // inline, not calls through the library's symbol table.
    inline void NewInstance();
    inline void ReleaseInstance();
    int DoProcessSimpleMode(bool wholeFile);
    // The next token, or the current one when the parser's skip-next-parse flag is set.
    inline eKaTokentype NextToken();
    // Processes the current token; false when the walk ends here.
    inline bool Step(bool wholeFile, bool& reuseToken);
    inline bool KeywordStep(bool wholeFile, bool& reuseToken);
    bool UnknownKeywordStep(bool& reuseToken);
    // Hands the current token to object as its value.
    inline void ValueFound(KaReaderObject& object);
    // Records a thrown status; false when the walk ends here.
    bool Failed(const KaParserStatus& status);
    void AddError(const KaParserStatus& status);
    // Notes a file that ends inside a block or before a keyword's value, once per reader.
    void NoteTruncation();
    void NoteOpenBlocksAtEnd();
    inline bool AtEnd() const;
    void TakeOver(KaReader& other);

    std::wstring m_fileName;
    std::ifstream m_stream;
    KaParser m_parser;
    bool m_skipUnknown = true;
    bool m_simpleMode = false;
    TKaBaseListHeader<KaReaderInstance> m_levels;
    KaReaderInstance* m_current = nullptr;
    // Released levels and objects, kept for reuse: a record does not allocate its level and keywords anew.
    TKaBaseListHeader<KaReaderInstance> m_spareLevels;
    TKaBaseListHeader<KaReaderObject> m_spareObjects;
    Link m_unknownTokenHandler;
    Link m_parserErrorHandler;
    KaReaderErrorList m_errors;
    // Set when a handler ended the walk: the levels that called the nested walk end too.
    bool m_stopped = false;
    bool m_truncationNoted = false;
    int m_walkDepth = 0;
};
