#include "core/objects/KaObject.h"
#include "core/textio/KaParser.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaStreamFormat.h"
#include "core/textio/KaWriter.h"
#include "core/util/KaTextCodec.h"
#include "platform/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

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

// Every token of the file, as a reader's callbacks would take them.
void ParseTokens(benchmark::State& state)
{
    const GeneratedFile& file = File();
    std::int64_t tokens = 0;
    for (auto _ : state) {
        std::ifstream stream(file.Path());
        KaParser parser;
        for (parser.ParseForToken(stream); parser.GetToken().GetType() != KaTokEOF; parser.ParseForToken(stream))
            ++tokens;
    }
    benchmark::DoNotOptimize(tokens);
    state.SetBytesProcessed(state.iterations() * file.Size());
}
BENCHMARK(ParseTokens)->Unit(benchmark::kMillisecond);

// The point records read into members through registered keywords.
class PointRecord : public LinkHdl {
public:
    std::int32_t ReadPoint(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        KaReaderObject keywords[] = {
            {"ID", Link(this, &PointRecord::ReadId)},
            {"XYZ", Link(this, &PointRecord::ReadXyz)},
            {"CODE", &m_code},
            {"FLAGS", &m_flags},
        };
        for (KaReaderObject& keyword : keywords)
            object->RegisterObject(keyword);
        object->DoProcess();
        ++m_points;
        return 1;
    }

    std::int32_t ReadId(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        m_object.Read(object);
        // Read moved on to the next keyword, which the reader is to take as it stands.
        object->GetReader()->GetParser().SkipNextParse(true);
        return 1;
    }

    std::int32_t ReadXyz(void* argument)
    {
        KaStreamParser tokens = static_cast<KaReaderObject*>(argument)->GetStreamParser();
        m_sum += tokens.GetNumber() + tokens.GetNumber() + tokens.PeekNumber();
        return 1;
    }

    std::int64_t Points() const { return m_points; }

private:
    KaObject m_object;
    std::string m_code;
    std::int32_t m_flags = 0;
    double m_sum = 0.0;
    std::int64_t m_points = 0;
};

void ReadRecords(benchmark::State& state)
{
    const GeneratedFile& file = File();
    PointRecord record;
    for (auto _ : state) {
        KaReader reader(string2wstring(file.Path()));
        KaReaderObject point("POINT", Link(&record, &PointRecord::ReadPoint));
        reader.RegisterObject(point);
        reader.DoProcess(true);
        if (reader.GetReadErrorCount() != 0)
            state.SkipWithError("read errors");
    }
    benchmark::DoNotOptimize(record.Points());
    state.SetBytesProcessed(state.iterations() * file.Size());
}
BENCHMARK(ReadRecords)->Unit(benchmark::kMillisecond);

} // namespace
