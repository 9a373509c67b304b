#include "core/logging/KaApplicationLogger.h"
#include "core/logging/KaMasterLogger.h"
#include "core/objects/KaObject.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaWriter.h"
#include "core/util/KaString.h"
#include "core/util/KaTextCodec.h"

#include "tests/core/logging/LoggingTestSupport.h"
#include "tests/core/textio/ReadWithKeywords.h"
#include "tests/core/textio/TextFile.h"
#include "tests/support/ScopedGlobal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A record with a member for every kind of keyword, a target that its Link reads token by token and an
// offset that its Link reads with keywords of its own.
class Survey : public LinkHdl {
public:
    std::int32_t count = 0;
    std::uint32_t mask = 0;
    bool active = false;
    double height = 0.0;
    std::string code;
    std::wstring label;
    KaObject target;
    double bearing = 0.0;
    double distance = 0.0;
    double dx = 0.0;
    double dy = 0.0;

    void Write(std::ostream& os) const
    {
        os << "SURVEY " << KaBeginBlockNL;
        os << "COUNT" << w6 << count << Kaendl;
        os << "MASK " << w6 << mask << Kaendl;
        os << "ACTIVE" << w4 << (active ? 1 : 0) << Kaendl;
        os << "HEIGHT" << p16 << w16 << height << Kaendl;
        os << "CODE \"" << code << '"' << Kaendl;
        os << "LABEL \"" << wstring2string(label) << '"' << Kaendl;
        os << "TARGET " << KaBeginBlockNL;
        target.Write(os) << p10 << w12 << bearing << w12 << distance << KaEndBlockNL << Kaendl;
        os << "OFFSET " << KaBeginBlockNL << "DX" << p4 << w8 << dx << Kaendl << "DY" << w8 << dy << KaEndBlockNL;
        os << KaEndBlockNL << Kaendl;
    }

    // Registers the keyword of the whole record.
    void Register(KaReader& reader)
    {
        KaReaderObject survey("SURVEY", Link(this, &Survey::ReadSurvey));
        reader.RegisterObject(survey);
    }

    std::int32_t ReadSurvey(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        KaReaderObject keywords[] = {
            {"COUNT", &count},
            {"MASK", &mask},
            {"ACTIVE", &active},
            {"HEIGHT", &height},
            {"CODE", &code},
            {"LABEL", &label},
            {"TARGET", Link(this, &Survey::ReadTarget)},
            {"OFFSET", Link(this, &Survey::ReadOffset)},
        };
        for (KaReaderObject& keyword : keywords)
            object->RegisterObject(keyword);
        return object->DoProcess();
    }

    std::int32_t ReadTarget(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        target.Read(object);
        KaStreamParser tokens = object->GetStreamParser();
        bearing = tokens.GetNumber();
        distance = tokens.GetNumber();
        return 1;
    }

    std::int32_t ReadOffset(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        KaReaderObject x("DX", &dx);
        KaReaderObject y("DY", &dy);
        object->RegisterObject(x);
        object->RegisterObject(y);
        return object->DoProcess();
    }
};

Survey Sample()
{
    Survey survey;
    survey.count = 42;
    survey.mask = 0x80000001u;
    survey.active = true;
    survey.height = 1.234567890123456;
    survey.code = "Mauer Nord";
    survey.label = L"Stra\u00DFe \u00C4 \U0001F4D0";
    survey.target = KaObject(7, L"Pfeiler \"A\"");
    survey.bearing = 123.4567891234;
    survey.distance = 15;
    survey.dx = -0.25;
    survey.dy = 2;
    return survey;
}

std::string Written(const Survey& survey)
{
    KaWriterReset();
    std::ostringstream os;
    os << "; survey written by the test" << Kaendl;
    survey.Write(os);
    return os.str();
}

struct Error {
    eKaParserStatus code;
    std::int32_t line;

    bool operator==(const Error&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Error& error)
{
    return os << "{code " << error.code << ", line " << error.line << "}";
}

std::vector<Error> Errors(const KaReader& reader)
{
    std::vector<Error> errors;
    for (const KaReaderError* e = reader.GetReaderErrorList()->First(); e; e = e->NextConst())
        errors.push_back({e->GetStatusCode(), e->GetLineNumber()});
    return errors;
}

TEST(KaReader, ReadsWhatTheWriterWrote)
{
    const Survey original = Sample();
    const std::string text = Written(original);
    EXPECT_EQ(text, "; survey written by the test\n"
                    "SURVEY {\n"
                    "    COUNT       42\n"
                    "    MASK  2147483649\n"
                    "    ACTIVE    1\n"
                    "    HEIGHT     1.234567890123456\n"
                    "    CODE \"Mauer Nord\"\n"
                    "    LABEL \"Stra\xC3\x9F" "e \xC3\x84 \xF0\x9F\x93\x90\"\n"
                    "    TARGET {\n"
                    "            7 \"Pfeiler %22A%22\"      123.4567891               15\n"
                    "    }\n"
                    "    OFFSET {\n"
                    "        DX      -0.25\n"
                    "        DY          2\n"
                    "    }\n"
                    "}\n");

    for (const bool crlf : {false, true}) {
        std::string content = text;
        if (crlf)
            content = StringReplace(content, "\n", "\r\n");
        const TextFile file(content);
        KaReader reader(file.WidePath());
        Survey read;
        read.Register(reader);
        EXPECT_EQ(reader.DoProcess(true), 1);
        EXPECT_EQ(Errors(reader), std::vector<Error>{});
        EXPECT_EQ(read.count, original.count);
        EXPECT_EQ(read.mask, original.mask);
        EXPECT_EQ(read.active, original.active);
        EXPECT_EQ(read.height, original.height);
        EXPECT_EQ(read.code, original.code);
        EXPECT_EQ(read.label, original.label);
        EXPECT_EQ(read.target.GetId(), 7u);
        EXPECT_EQ(read.target.GetName(), original.target.GetName());
        EXPECT_DOUBLE_EQ(read.bearing, 123.4567891);
        EXPECT_EQ(read.distance, original.distance);
        EXPECT_EQ(read.dx, original.dx);
        EXPECT_EQ(read.dy, original.dy);
    }
}

// Targets of the error cases: VALUE and NUMBER at the top level, and BLOCK, whose Link registers INNER.
class Targets : public LinkHdl {
public:
    std::int32_t value = -1;
    std::int32_t second = -1;
    double number = -1.0;
    std::int32_t inner = -1;

    void Register(KaReader& reader)
    {
        KaReaderObject keywords[] = {
            {"VALUE", &value},
            {"VALUE", &second},
            {"NUMBER", &number},
            {"BLOCK", Link(this, &Targets::ReadBlock)},
        };
        for (KaReaderObject& keyword : keywords)
            reader.RegisterObject(keyword);
    }

    std::int32_t ReadBlock(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        KaReaderObject keyword("INNER", &inner);
        object->RegisterObject(keyword);
        return object->DoProcess();
    }
};

struct Walk {
    std::vector<Error> errors;
    Targets targets;
};

Walk WalkText(const std::string& content, const std::function<void(KaReader&)>& setup = {})
{
    const TextFile file(content);
    KaReader reader(file.WidePath());
    Walk walk;
    walk.targets.Register(reader);
    if (setup)
        setup(reader);
    EXPECT_EQ(reader.DoProcess(true), 1);
    walk.errors = Errors(reader);
    return walk;
}

TEST(KaReader, ErrorsCarryLineAndStatus)
{
    struct Case {
        const char* content;
        std::vector<Error> errors;
        std::int32_t value;
        std::int32_t inner;
    };
    const Case cases[] = {
        {"", {}, -1, -1},
        {"; comment\n! comment\n\n", {}, -1, -1},
        {"VALUE 1\nVALUE 2", {}, 2, -1},
        // A type mismatch stays reported and ends the walk.
        {"VALUE 2.5\nVALUE 4", {{ParserErrorNotSpecifiedToken, 1}}, -1, -1},
        {"BLOCK { INNER \"x\" }\nVALUE 4", {{ParserErrorNotSpecifiedToken, 1}}, -1, -1},
        {"\n7 VALUE 4", {{ParserErrorNotSpecifiedToken, 2}}, -1, -1},
        {"VALUE \"abc\nVALUE 4", {{ParserErrorUnterminatedString, 1}}, -1, -1},
        {"VALUE 1 12ab", {{ParserErrorInvalidNumber, 1}}, 1, -1},
        // A file that ends inside a block or before a value is truncated.
        {"BLOCK {\n INNER 3\n", {{ParserStatusEOF, 3}}, -1, 3},
        {"BLOCK { BLOCK { BLOCK {", {{ParserStatusOK, 1}, {ParserStatusEOF, 2}}, -1, -1},
        {"VALUE 1\nVALUE", {{ParserStatusEOF, 3}}, 1, -1},
        {"BLOCK { INNER", {{ParserStatusEOF, 2}}, -1, -1},
        // Unknown keywords: one value dropped, a block skipped and noted, a closing brace kept.
        {"OTHER 5 VALUE 4", {}, 4, -1},
        {"OTHER\n{ a { b } c }\nVALUE 4", {{ParserStatusOK, 2}}, 4, -1},
        {"BLOCK { INNER 1 FLAG }\nVALUE 4", {}, 4, 1},
        {"BLOCK { VALUE 5 INNER 6 }", {}, -1, 6},
        {"OTHER { a", {{ParserStatusOK, 1}, {ParserStatusEOF, 2}}, -1, -1},
        {"}} VALUE 4 }", {}, 4, -1},
    };
    for (const Case& c : cases) {
        const Walk walk = WalkText(c.content);
        EXPECT_EQ(walk.errors, c.errors) << c.content;
        EXPECT_EQ(walk.targets.value, c.value) << c.content;
        EXPECT_EQ(walk.targets.second, -1) << c.content;
        EXPECT_EQ(walk.targets.inner, c.inner) << c.content;
    }
}

TEST(KaReader, FileThatCannotBeReadGivesOneStreamError)
{
    const ScopedTempFolder folder;
    for (const std::string& path : {folder.Path("missing.txt"), folder.Path()}) {
        KaReader reader(string2wstring(path));
        EXPECT_EQ(reader.DoProcess(true), 1);
        EXPECT_EQ(Errors(reader), (std::vector<Error>{{ParserErrorStream, 0}}));
        reader.DoProcess(true);
        EXPECT_EQ(reader.GetReadErrorCount(), 1);
    }
}

TEST(KaReader, FindsAFileWhoseNameDiffersInCase)
{
    const TextFile file("VALUE 9", "Project.VPX");
    KaReader reader(string2wstring(file.Folder().Path("project.vpx")));
    std::int32_t value = 0;
    KaReaderObject keyword("VALUE", &value);
    reader.RegisterObject(keyword);
    reader.DoProcess(true);
    EXPECT_EQ(value, 9);
}

// Handlers that count their calls and say whether to go on.
class Handlers : public LinkHdl {
public:
    int parserErrors = 0;
    int unknown = 0;
    std::int32_t goOn = 1;

    std::int32_t ParserError(void*)
    {
        ++parserErrors;
        return goOn;
    }
    // Drops the unknown keyword's one value.
    std::int32_t Unknown(void* argument)
    {
        ++unknown;
        static_cast<KaReader*>(argument)->GetStreamParser().Next();
        return goOn;
    }
};

TEST(KaReader, ParserErrorHandlerDecidesWhetherToGoOn)
{
    Handlers handlers;
    const Walk walk = WalkText("VALUE 2.5\nNUMBER 1.5\nVALUE \"s\"\nBLOCK { INNER 0.5 INNER 8 }\nNUMBER 3", [&](KaReader& reader) {
        EXPECT_FALSE(reader.SetParserErrorHdl(Link(&handlers, &Handlers::ParserError)).IsSet());
    });
    EXPECT_EQ(walk.errors, (std::vector<Error>{{ParserErrorNotSpecifiedToken, 1},
                                               {ParserErrorNotSpecifiedToken, 3},
                                               {ParserErrorNotSpecifiedToken, 4}}));
    EXPECT_EQ(handlers.parserErrors, 3);
    EXPECT_EQ(walk.targets.number, 3.0);
    EXPECT_EQ(walk.targets.inner, 8);
    EXPECT_EQ(walk.targets.value, -1);
}

TEST(KaReader, UnknownKeywordsWithoutSkipping)
{
    Handlers handlers;
    const auto noSkip = [](KaReader& reader) { reader.SkipUnknownToken(false); };
    Walk walk = WalkText("OTHER 1\nVALUE 4", noSkip);
    EXPECT_EQ(walk.targets.value, -1);
    EXPECT_TRUE(walk.errors.empty());

    walk = WalkText("OTHER 1\nVALUE 4\nMORE 2\nNUMBER 5", [&](KaReader& reader) {
        reader.SkipUnknownToken(false);
        reader.SetUnknownTokenHdl(Link(&handlers, &Handlers::Unknown));
    });
    EXPECT_EQ(handlers.unknown, 2);
    EXPECT_EQ(walk.targets.value, 4);
    EXPECT_EQ(walk.targets.number, 5.0);
}

// Collects the tokens a catch-all or simple-mode object receives, and reads brace blocks of an object and
// two numbers as a plane file holds them.
class Collector : public LinkHdl {
public:
    std::vector<eKaTokentype> types;
    std::vector<std::pair<KaObject, double>> records;

    std::int32_t Collect(void* argument)
    {
        types.push_back(static_cast<KaReaderObject*>(argument)->GetReader()->GetParser().GetToken().GetType());
        return 1;
    }

    std::int32_t ReadRecord(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        KaStreamParser tokens = object->GetStreamParser();
        tokens.GetParser().GetToken(KaTokBlockOpen);
        tokens.Next();
        KaObject record;
        record.Read(object);
        const double sum = tokens.GetNumber() + tokens.PeekNumber();
        tokens.Next();
        records.emplace_back(record, sum);
        return 1;
    }
};

TEST(KaReader, CatchAllTakesTokensWithoutKeyword)
{
    Collector collector;
    const TextFile file("; planes\n{ 1 \"A\" 1 2 }\n{ 2 \"B\" 3.5 4 }\n");
    KaReader reader(file.WidePath());
    KaReaderObject catchAll(Link(&collector, &Collector::ReadRecord));
    EXPECT_TRUE(reader.RegisterObject(catchAll)->IsKeyword("_NOT_DEFINED"));
    reader.DoProcess(false);
    EXPECT_EQ(reader.GetReadErrorCount(), 0);
    ASSERT_EQ(collector.records.size(), 2u);
    EXPECT_EQ(collector.records[1].first.GetId(), 2u);
    EXPECT_EQ(collector.records[1].first.GetName(), L"B");
    EXPECT_EQ(collector.records[1].second, 7.5);

    const TextFile truncated("{ 1 \"A\" 1 2 }\n{ 2 \"B\" 3.5");
    KaReader second(truncated.WidePath());
    second.RegisterObject(catchAll);
    second.DoProcess(false);
    EXPECT_EQ(Errors(second), (std::vector<Error>{{ParserErrorNotSpecifiedToken, 3}, {ParserStatusEOF, 3}}));
    EXPECT_EQ(collector.records.size(), 3u);
}

TEST(KaReader, SimpleModeHandsEveryTokenToTheFirstObject)
{
    Collector collector;
    const TextFile file("a 1 { \"s\" 2.5 }\n- }");
    KaReader reader(file.WidePath());
    reader.SetSimpleMode(true);
    KaReaderObject first("first", Link(&collector, &Collector::Collect));
    KaReaderObject second(Link(&collector, &Collector::Collect));
    reader.RegisterObject(first);
    reader.RegisterObject(second);
    reader.DoProcess(true);
    EXPECT_EQ(collector.types, (std::vector<eKaTokentype>{KaTokKeyword, KaTokInt, KaTokBlockOpen, KaTokString,
                                                          KaTokFloat, KaTokBlockClose, KaTokOther, KaTokBlockClose}));
    EXPECT_EQ(reader.GetReadErrorCount(), 0);
}

// Counts the calls of a destruction Link.
class Destructions : public LinkHdl {
public:
    int calls = 0;
    std::int32_t Count(void*)
    {
        ++calls;
        return 1;
    }
    std::int32_t Nothing(void*) { return 1; }
};

TEST(KaReader, DestructionLinkIsCalledOncePerRegisteredObject)
{
    Destructions destructions;
    const TextFile file("KEY { }");
    {
        KaReader reader(file.WidePath());
        {
            KaReaderObject keyword("KEY", Link(&destructions, &Destructions::Nothing),
                                   Link(&destructions, &Destructions::Count));
            reader.RegisterObject(keyword);
        }
        EXPECT_EQ(destructions.calls, 0);
        reader.DoProcess(true);
        EXPECT_EQ(destructions.calls, 0);
    }
    EXPECT_EQ(destructions.calls, 1);
}

// Records whose keywords change from one record to the next; it notes what it reads and when a keyword's
// registration ends.
class ChangingRecords : public LinkHdl {
public:
    std::vector<std::string> log;

    std::int32_t ReadRecord(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        ++m_record;
        log.push_back("record " + std::to_string(m_record));
        // The first record's keywords report their end, the second record knows only A, the third has plain
        // members.
        if (m_record == 1) {
            KaReaderObject a("A", Link(this, &ChangingRecords::ReadValue), Link(this, &ChangingRecords::Ended));
            KaReaderObject b("B", Link(this, &ChangingRecords::ReadValue), Link(this, &ChangingRecords::Ended));
            object->RegisterObject(a);
            object->RegisterObject(b);
        } else if (m_record == 2) {
            KaReaderObject a("A", Link(this, &ChangingRecords::ReadValue));
            object->RegisterObject(a);
        } else {
            KaReaderObject a("A", &m_a);
            KaReaderObject b("B", &m_b);
            object->RegisterObject(a);
            object->RegisterObject(b);
        }
        object->DoProcess();
        if (m_record == 3)
            log.push_back("A=" + std::to_string(m_a) + " B=" + std::to_string(m_b));
        return 1;
    }

    std::int32_t ReadValue(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        log.push_back(std::string(object->GetKeyword()) + "=" +
                      std::to_string(object->GetReader()->GetParser().GetTokenInt()));
        return 1;
    }

    std::int32_t Ended(void* argument)
    {
        log.push_back(std::string(static_cast<KaReaderObject*>(argument)->GetKeyword()) + " ended");
        return 1;
    }

private:
    int m_record = 0;
    std::int32_t m_a = 0;
    std::int32_t m_b = 0;
};

TEST(KaReader, KeywordsOfARecordEndWithItsBlock)
{
    ChangingRecords records;
    KaReaderObject record("REC", Link(&records, &ChangingRecords::ReadRecord));
    EXPECT_TRUE(ReadWithKeywords("REC { A 1 B 2 }\nREC { A 3 B 4 }\nREC { B 5 A 6 }\nREC { }\n", {&record}).empty());
    // B is unknown in the second record: skipped, not handed to a keyword of the first.
    EXPECT_EQ(records.log, (std::vector<std::string>{"record 1", "A=1", "B=2", "A ended", "B ended", "record 2",
                                                      "A=3", "record 3", "A=6 B=5", "record 4"}));
}

// Reads an object's id and name for the keyword ID and notes each name read.
class ObjectRead : public LinkHdl {
public:
    KaObject object{1, L"Alt"};
    std::vector<std::wstring> names;

    std::int32_t Read(void* argument)
    {
        auto* keyword = static_cast<KaReaderObject*>(argument);
        object.Read(keyword);
        names.push_back(object.GetName());
        // Read moved on to the next keyword, which the reader is to take as it stands.
        keyword->GetReader()->GetParser().SkipNextParse(true);
        return 1;
    }
};

TEST(KaReader, ObjectNamesReadOneAfterAnother)
{
    // Each name read into the same object over the one before it, longer or shorter.
    struct Case {
        const char* written;
        std::wstring name;
    };
    const Case cases[] = {
        {"Pfeilerkopf Nord-West 12", L"Pfeilerkopf Nord-West 12"},
        {"P", L"P"},
        {"", L""},
        {"Stra\xC3\x9F" "e %22A%22 100%25", L"Stra\u00DFe \"A\" 100%"},
        {"%zz %2 %", L"%zz %2 %"},
        {"\xC3(\xE2\x82\xAC", L"\uFFFD(\u20AC"},
    };
    std::string text;
    std::vector<std::wstring> expected;
    for (const Case& c : cases) {
        text += std::string("ID 7 \"") + c.written + "\"\n";
        expected.push_back(c.name);
    }
    ObjectRead read;
    KaReaderObject id("ID", Link(&read, &ObjectRead::Read));
    EXPECT_TRUE(ReadWithKeywords(text, {&id}).empty());
    EXPECT_EQ(read.names, expected);
    EXPECT_EQ(read.object.GetId(), 7u);
}

TEST(KaReader, ObjectNameStaysWhenTheTokenAfterItFails)
{
    ObjectRead read;
    KaReaderObject id("ID", Link(&read, &ObjectRead::Read));
    EXPECT_EQ(ReadWithKeywords("ID 7 \"Neu\" \"offen\n", {&id}),
              std::vector<eKaParserStatus>{ParserErrorUnterminatedString});
    EXPECT_EQ(read.object.GetId(), 7u);
    EXPECT_EQ(read.object.GetName(), L"Alt");
}

TEST(KaReader, MovedReaderGoesOnWithItsKeywords)
{
    const TextFile file("BLOCK { INNER 5 }\nVALUE 3");
    KaReader first(file.WidePath());
    Targets targets;
    targets.Register(first);
    KaReader moved(std::move(first));
    moved.DoProcess(true);
    EXPECT_EQ(targets.inner, 5);
    EXPECT_EQ(targets.value, 3);
    EXPECT_EQ(moved.GetFileName(), file.WidePath());

    KaReader other(file.WidePath());
    other = std::move(moved);
    EXPECT_EQ(other.GetReadErrorCount(), 0);
}

TEST(KaReader, LogsItsErrorsWithLineAndStatus)
{
    const CapturedDebugOutput debugOutput;
    KaMasterLogger master;
    master.SetFormat(L"$mesg");
    RecordingLogger logger(2);
    master.AddLogger(&logger);
    const testsupport::ScopedGlobal registered(&KaApplicationLogger::GetMasterLogger,
                                               &KaApplicationLogger::RegisterMasterLogger, &master);

    const TextFile file("OTHER { }\n\n\n\n\n\n\n\n\n\n\nVALUE 2.5\n", "100%d.vpx");
    KaReader reader(file.WidePath());
    Targets targets;
    targets.Register(reader);
    reader.DoProcess(true);
    reader.LogErrorsToApplicationLogger();

    ASSERT_EQ(logger.calls.size(), 3u);
    EXPECT_EQ(logger.calls[0].text, L"2 Read Error(s) in " + file.WidePath() + L":");
    EXPECT_EQ(logger.calls[1].text, L" - Line:  00001, Status : ParserStatusOK");
    EXPECT_EQ(logger.calls[2].text, L" - Line:  00012, Status : ParserErrorNotSpecifiedToken");
    for (const LoggedCall& call : logger.calls)
        EXPECT_EQ(call.level, 2);
}

TEST(KaReader, LogsNothingWithoutErrors)
{
    const CapturedDebugOutput debugOutput;
    KaMasterLogger master;
    RecordingLogger logger(4);
    master.AddLogger(&logger);
    const testsupport::ScopedGlobal registered(&KaApplicationLogger::GetMasterLogger,
                                               &KaApplicationLogger::RegisterMasterLogger, &master);
    const TextFile file("VALUE 1");
    KaReader reader(file.WidePath());
    reader.DoProcess(true);
    reader.LogErrorsToApplicationLogger();
    EXPECT_TRUE(logger.calls.empty());
}

} // namespace
