// Reading the block text format: the parser's tokens and the reader's records of a generated file of point
// records, each beside its limit on the same file from the same run. The limit of the parser is a plain
// byte loop that cuts the file into the same tokens and converts their numbers with std::from_chars; the
// limit of the reader is that byte loop filling the same members. The ratio counter is a benchmark's time
// over the median time of its limit.

#include "core/objects/KaObject.h"
#include "core/textio/KaParser.h"
#include "core/textio/KaQuotedText.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaWriter.h"
#include "core/util/KaTextCodec.h"
#include "platform/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::int64_t kMinimumSize = 60 * 1024 * 1024;

// A block text file of point records in the temporary folder, written once and removed at exit.
class GeneratedFile {
public:
    GeneratedFile()
        : m_path(kaplat::TempFolder::Path() + "kaso-textio-bench-" + std::to_string(::getpid()) + ".txt")
    {
        std::ofstream file(m_path, std::ios::binary);
        KaWriterReset();
        std::ostringstream chunk;
        for (std::uint32_t id = 1; m_size < kMinimumSize; ++id) {
            chunk << "; point " << id << Kaendl << "POINT " << KaBeginBlockNL;
            chunk << "ID";
            KaObject(id, L"P" + std::to_wstring(id)).Write(chunk) << Kaendl;
            chunk << "XYZ" << p16 << w16 << 4500000.0 + id * 0.001234 << w16 << 5300000.0 - id * 0.004321 << w16
                  << 312.5 + (id % 97) * 0.01 << Kaendl;
            chunk << "CODE \"Mauer\"" << Kaendl << "FLAGS" << w6 << (id % 7) << KaEndBlockNL << Kaendl;
            if (chunk.tellp() > 1 << 20) {
                m_size += chunk.tellp();
                file << chunk.str();
                chunk.str("");
            }
        }
        m_size += chunk.tellp();
        file << chunk.str();
    }
    ~GeneratedFile() { std::remove(m_path.c_str()); }
    GeneratedFile(const GeneratedFile&) = delete;
    GeneratedFile& operator=(const GeneratedFile&) = delete;

    const std::string& Path() const { return m_path; }
    std::int64_t Size() const { return m_size; }

private:
    std::string m_path;
    std::int64_t m_size = 0;
};

const GeneratedFile& File()
{
    static const GeneratedFile file;
    return file;
}

// The limit's tokenizer: the file read in chunks of 1 MiB and cut into tokens by a byte loop with one table
// lookup per byte; numbers converted with std::from_chars. It knows only what the generated file holds.
class PlainTokenizer {
public:
    enum Type { End, Keyword, Integer, Float, String, Open, Close, Other };
    struct Token {
        Type type = End;
        // Valid until the next token.
        std::string_view text;
        std::int64_t integer = 0;
        double number = 0.0;
    };

    explicit PlainTokenizer(const std::string& path)
        : m_file(std::fopen(path.c_str(), "rb"))
        , m_buffer(kChunk)
    {
        for (const char c : std::string_view(" \t\r\n"))
            m_classes[static_cast<unsigned char>(c)] = kSeparator;
        m_classes[';'] = m_classes['!'] = kComment;
        m_classes['"'] = kQuote;
        m_classes['{'] = kOpen;
        m_classes['}'] = kClose;
    }
    ~PlainTokenizer()
    {
        if (m_file)
            std::fclose(m_file);
    }
    PlainTokenizer(const PlainTokenizer&) = delete;
    PlainTokenizer& operator=(const PlainTokenizer&) = delete;

    const Token& Next()
    {
        for (;;) {
            while (m_at < m_lines && m_classes[static_cast<unsigned char>(*m_at)] == kSeparator)
                ++m_at;
            if (m_at == m_lines) {
                if (!Refill()) {
                    m_token.type = End;
                    return m_token;
                }
                continue;
            }
            const char* start = m_at;
            switch (m_classes[static_cast<unsigned char>(*m_at)]) {
            case kComment:
                m_at = static_cast<const char*>(std::memchr(m_at, '\n', static_cast<std::size_t>(m_lines - m_at)));
                m_at = m_at ? m_at + 1 : m_lines;
                continue;
            case kQuote: {
                const char* end = static_cast<const char*>(std::memchr(start + 1, '"', static_cast<std::size_t>(m_lines - start - 1)));
                m_at = end + 1;
                return Set(String, {start + 1, static_cast<std::size_t>(end - start - 1)});
            }
            case kOpen:
                ++m_at;
                return Set(Open, {start, 1});
            case kClose:
                ++m_at;
                return Set(Close, {start, 1});
            default:
                break;
            }
            bool floating = false;
            while (m_at < m_lines && m_classes[static_cast<unsigned char>(*m_at)] == 0) {
                floating |= *m_at == '.' || *m_at == 'e' || *m_at == 'E';
                ++m_at;
            }
            const std::string_view word(start, static_cast<std::size_t>(m_at - start));
            const char first = *start;
            if ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))
                return Set(Keyword, word);
            if (floating) {
                std::from_chars(start, m_at, m_token.number);
                return Set(Float, word);
            }
            std::from_chars(start, m_at, m_token.integer);
            m_token.number = static_cast<double>(m_token.integer);
            return Set(Integer, word);
        }
    }

private:
    static constexpr std::size_t kChunk = 1 << 20;
    enum : unsigned char { kSeparator = 1, kComment, kQuote, kOpen, kClose };

    const Token& Set(Type type, std::string_view text)
    {
        m_token.type = type;
        m_token.text = text;
        return m_token;
    }

    // Keeps the unfinished last line, appends the next chunk and lets the loop run up to the end of its
    // last whole line (the end of the file at the end).
    bool Refill()
    {
        const std::size_t kept = static_cast<std::size_t>(m_end - m_lines);
        std::memmove(m_buffer.data(), m_lines, kept);
        const std::size_t got = m_file ? std::fread(m_buffer.data() + kept, 1, m_buffer.size() - kept, m_file) : 0;
        m_at = m_buffer.data();
        m_end = m_at + kept + got;
        if (got == 0) {
            m_lines = m_end;
            return kept > 0;
        }
        const void* last = ::memrchr(m_at, '\n', kept + got);
        m_lines = last ? static_cast<const char*>(last) + 1 : m_end;
        return true;
    }

    std::FILE* m_file;
    std::vector<char> m_buffer;
    const char* m_at = nullptr;
    // The end of the whole lines in the buffer, and of the bytes read.
    const char* m_lines = nullptr;
    const char* m_end = nullptr;
    std::array<unsigned char, 256> m_classes{};
    Token m_token;
};

template <class F>
double Seconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds of every run of each limit so far.
std::map<std::string, std::vector<double>>& LimitRuns()
{
    static std::map<std::string, std::vector<double>> runs;
    return runs;
}

template <class F>
void RunLimit(benchmark::State& state, const std::string& name, F&& limit)
{
    File();
    for (auto _ : state)
        LimitRuns()[name].push_back(Seconds(limit));
    state.SetBytesProcessed(state.iterations() * File().Size());
}

// Times run; the ratio is its mean time over the median of the limit's runs.
template <class F>
void RunMeasured(benchmark::State& state, const std::string& limit, F&& run)
{
    File();
    double total = 0.0;
    for (auto _ : state)
        total += Seconds(run);
    state.SetBytesProcessed(state.iterations() * File().Size());
    std::vector<double> runs = LimitRuns()[limit];
    if (runs.empty())
        return;
    std::nth_element(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(runs.size() / 2), runs.end());
    const double median = runs[runs.size() / 2];
    state.counters["limit_ms"] = median * 1000.0;
    state.counters["ratio"] = total / static_cast<double>(state.iterations()) / median;
}

// The limit of ParseTokens.
void PlainTokens(benchmark::State& state)
{
    std::int64_t tokens = 0;
    double sum = 0.0;
    RunLimit(state, "tokens", [&] {
        PlainTokenizer tokenizer(File().Path());
        for (const PlainTokenizer::Token* token = &tokenizer.Next(); token->type != PlainTokenizer::End;
             token = &tokenizer.Next()) {
            sum += token->number;
            ++tokens;
        }
    });
    benchmark::DoNotOptimize(tokens);
    benchmark::DoNotOptimize(sum);
}

// Every token of the file, as a reader's callbacks would take them.
void ParseTokens(benchmark::State& state)
{
    std::int64_t tokens = 0;
    double sum = 0.0;
    RunMeasured(state, "tokens", [&] {
        std::ifstream stream(File().Path());
        KaParser parser;
        for (parser.ParseForToken(stream); parser.GetToken().GetType() != KaTokEOF; parser.ParseForToken(stream)) {
            sum += parser.GetToken().GetNumber();
            ++tokens;
        }
    });
    benchmark::DoNotOptimize(tokens);
    benchmark::DoNotOptimize(sum);
}

// The members that both the reader and its limit fill from the point records.
struct PointMembers {
    KaObject object;
    std::string code;
    std::int32_t flags = 0;
    double sum = 0.0;
    std::int64_t points = 0;
};

// The limit of ReadRecords: the plain tokenizer filling the same members.
[[gnu::noinline]] void PlainRecordsOnce(PointMembers& members)
{
    PlainTokenizer tokenizer(File().Path());
    for (const PlainTokenizer::Token* token = &tokenizer.Next(); token->type != PlainTokenizer::End;
         token = &tokenizer.Next()) {
        if (token->type != PlainTokenizer::Keyword || token->text != "POINT" ||
            tokenizer.Next().type != PlainTokenizer::Open)
            continue;
        for (token = &tokenizer.Next(); token->type == PlainTokenizer::Keyword; token = &tokenizer.Next()) {
            if (token->text == "ID") {
                members.object.SetId(static_cast<unsigned int>(tokenizer.Next().integer));
                members.object.SetName(string2wstring(KaDecodeQuotedText(tokenizer.Next().text)));
            } else if (token->text == "XYZ") {
                members.sum += tokenizer.Next().number;
                members.sum += tokenizer.Next().number;
                members.sum += tokenizer.Next().number;
            } else if (token->text == "CODE") {
                members.code = tokenizer.Next().text;
            } else if (token->text == "FLAGS") {
                members.flags = static_cast<std::int32_t>(tokenizer.Next().integer);
            }
        }
        ++members.points;
    }
}

void PlainRecords(benchmark::State& state)
{
    PointMembers members;
    RunLimit(state, "records", [&] { PlainRecordsOnce(members); });
    benchmark::DoNotOptimize(members.points);
    benchmark::DoNotOptimize(members.sum);
}

// The point records read into members through registered keywords.
class PointRecord : public LinkHdl {
public:
    std::int32_t ReadPoint(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        KaReaderObject keywords[] = {
            {"ID", Link(this, &PointRecord::ReadId)},
            {"XYZ", Link(this, &PointRecord::ReadXyz)},
            {"CODE", &m_members.code},
            {"FLAGS", &m_members.flags},
        };
        for (KaReaderObject& keyword : keywords)
            object->RegisterObject(keyword);
        object->DoProcess();
        ++m_members.points;
        return 1;
    }

    std::int32_t ReadId(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        m_members.object.Read(object);
        // Read moved on to the next keyword, which the reader is to take as it stands.
        object->GetReader()->GetParser().SkipNextParse(true);
        return 1;
    }

    std::int32_t ReadXyz(void* argument)
    {
        KaStreamParser tokens = static_cast<KaReaderObject*>(argument)->GetStreamParser();
        m_members.sum += tokens.GetNumber() + tokens.GetNumber() + tokens.PeekNumber();
        return 1;
    }

    std::int64_t Points() const { return m_members.points; }

private:
    PointMembers m_members;
};

// One walk of the reader over the file; false when it had read errors. Out of line like PlainRecordsOnce, so
// that an instruction profiler can count each alone (valgrind --tool=callgrind --toggle-collect=*RecordsOnce*).
[[gnu::noinline]] bool ReadRecordsOnce(PointRecord& record)
{
    KaReader reader(string2wstring(File().Path()));
    KaReaderObject point("POINT", Link(&record, &PointRecord::ReadPoint));
    reader.RegisterObject(point);
    reader.DoProcess(true);
    return reader.GetReadErrorCount() == 0;
}

void ReadRecords(benchmark::State& state)
{
    PointRecord record;
    bool failed = false;
    RunMeasured(state, "records", [&] { failed |= !ReadRecordsOnce(record); });
    if (failed)
        state.SkipWithError("read errors");
    benchmark::DoNotOptimize(record.Points());
}

// Each limit runs right before what it limits; three runs of each, reported with their median.
BENCHMARK(PlainTokens)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(ParseTokens)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(PlainRecords)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(ReadRecords)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
