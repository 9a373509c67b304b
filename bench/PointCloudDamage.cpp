// What the LAZ import makes of damaged files: the test files simple.laz (points coded one by one) and
// 1_4_w_evlr.laz (layered), each alone and as a file of 40 chunks, cut, with a header count beyond the chunks,
// with bytes changed in the header, the chunk table and the point data, and with another chunk size. Each file
// is imported in a process of its own; the table gives the message logged, the points kept and the peak
// memory of the importing process and of the decoder (Node.js) it started.
// Usage: pointcloud_damage (run by hand, like the benchmarks).

#include "core/logging/KaApplicationLogger.h"
#include "core/logging/KaLogger.h"
#include "core/logging/KaMasterLogger.h"
#include "core/pointcloud/KaPointCloudContainer.h"
#include "core/pointcloud/KaPointCloudReadResult.h"
#include "core/util/KaTextCodec.h"
#include "platform/TempFolder.h"
#include "tests/core/pointcloud/LazTestFiles.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Keeps the texts logged.
class TextLogger : public KaLogger {
public:
    TextLogger() { SetLevel(5); }
    int Log(int /*level*/, const wchar_t* text) override
    {
        texts += wstring2string(text);
        return 0;
    }
    std::string texts;
};

struct Damage {
    using Change = std::function<void(std::string& bytes, const laztest::LazSample& sample, std::size_t copies)>;
    std::string what;
    Change apply;
};

void Flip(std::string& bytes, std::size_t at, unsigned char mask)
{
    bytes[at] = static_cast<char>(bytes[at] ^ mask);
}

Damage::Change FlipAt(std::size_t at, unsigned char mask)
{
    return [at, mask](std::string& bytes, const laztest::LazSample&, std::size_t) { Flip(bytes, at, mask); };
}

// Imports the file in a child process; its line of the table.
std::string ImportLine(const std::string& path, std::uint64_t announced)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return "| (no pipe) |";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        TextLogger logger;
        KaMasterLogger master;
        master.SetFormat(L"$mesg");
        master.AddLogger(&logger);
        KaApplicationLogger::RegisterMasterLogger(&master);
        KaPointCloudContainer container;
        KaPointCloudReadResult result;
        const bool whole = container.ReadLasLazFile(string2wstring(path), result);
        rusage self = {};
        rusage children = {};
        ::getrusage(RUSAGE_SELF, &self);
        ::getrusage(RUSAGE_CHILDREN, &children);
        std::string message = logger.texts;
        const std::size_t colon = message.find(": ");
        if (colon != std::string::npos)
            message = message.substr(colon + 2);
        while (!message.empty() && message.back() == '\n')
            message.pop_back();
        char line[2048];
        std::snprintf(line, sizeof line, "| %s | %s | %zu of %llu | %.1f MB | %.1f MB |", whole ? "read" : "error 3",
                      message.empty() ? "-" : message.c_str(), container.Size(),
                      static_cast<unsigned long long>(announced), static_cast<double>(self.ru_maxrss) / 1024,
                      static_cast<double>(children.ru_maxrss) / 1024);
        const std::string text = line;
        const ssize_t written = ::write(pipeFds[1], text.data(), text.size());
        ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return text.empty() ? "| (the import crashed) |" : text;
}

} // namespace

int main()
{
    const std::string data = KASO_POINTCLOUD_DATA;
    const std::string folder = kaplat::TempFolder::Path() + "kaso-pointcloud-damage-" + std::to_string(::getpid());
    std::filesystem::create_directories(folder);

    const auto tableAt = [](const laztest::LazSample& s, std::size_t copies) {
        return s.PointOffset() + 8 + s.Chunk().size() * copies;
    };
    const auto cut = [](int percent) {
        return [percent](std::string& b, const laztest::LazSample&, std::size_t) {
            b.resize(b.size() * static_cast<std::size_t>(percent) / 100);
        };
    };
    const std::vector<Damage> damages = {
        {"none", [](std::string&, const laztest::LazSample&, std::size_t) {}},
        {"cut at 50 %", cut(50)},
        {"cut at 90 %", cut(90)},
        {"cut at 99 %", cut(99)},
        {"count × 1000",
         [](std::string& b, const laztest::LazSample& s, std::size_t copies) {
             if (s.CountAt() == 247)
                 laztest::Set<std::uint64_t>(b, 247, s.Points() * copies * 1000);
             else
                 laztest::Set<std::uint32_t>(b, 107, static_cast<std::uint32_t>(s.Points() * copies * 1000));
         }},
        {"header: point data offset + 16",
         [](std::string& b, const laztest::LazSample& s, std::size_t) {
             laztest::Set<std::uint32_t>(b, 96, static_cast<std::uint32_t>(s.PointOffset() + 16));
         }},
        {"header: bounds (max x) byte flipped", FlipAt(179 + 6, 0x04)},
        {"header: scale x byte flipped", FlipAt(131 + 6, 0x01)},
        {"header: format byte flipped", FlipAt(104, 0x01)},
        {"chunk table: chunk count flipped",
         [&tableAt](std::string& b, const laztest::LazSample& s, std::size_t copies) {
             Flip(b, tableAt(s, copies) + 4, 0x5A);
         }},
        {"chunk table: coded byte flipped",
         [&tableAt](std::string& b, const laztest::LazSample& s, std::size_t copies) {
             Flip(b, tableAt(s, copies) + 9, 0x5A);
         }},
        {"chunk table offset flipped",
         [](std::string& b, const laztest::LazSample& s, std::size_t) { Flip(b, s.PointOffset() + 1, 0x20); }},
        {"point data: byte flipped in chunk 1",
         [](std::string& b, const laztest::LazSample& s, std::size_t) {
             Flip(b, s.PointOffset() + 8 + s.Chunk().size() / 2, 0x10);
         }},
        {"chunk size × 1000",
         [](std::string& b, const laztest::LazSample& s, std::size_t) {
             laztest::Set<std::uint32_t>(b, s.ChunkSizeAt(), laztest::Get<std::uint32_t>(b, s.ChunkSizeAt()) * 1000);
         }},
        {"chunk size / 2",
         [](std::string& b, const laztest::LazSample& s, std::size_t) {
             laztest::Set<std::uint32_t>(b, s.ChunkSizeAt(), laztest::Get<std::uint32_t>(b, s.ChunkSizeAt()) / 2);
         }},
    };

    std::printf("| file | damage | result | message | points kept | peak memory, import | peak memory, Node.js |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const char* name : {"simple.laz", "1_4_w_evlr.laz"}) {
        const laztest::LazSample sample(data + "/" + name);
        for (const std::size_t copies : {std::size_t{1}, std::size_t{40}}) {
            const std::string intact = copies == 1 ? sample.File() : sample.Repeated(copies, false);
            const std::string file = std::string(name) + (copies == 1 ? "" : " × " + std::to_string(copies));
            for (const Damage& damage : damages) {
                std::string bytes = intact;
                damage.apply(bytes, sample, copies);
                const std::string path = folder + "/damaged.laz";
                std::FILE* out = std::fopen(path.c_str(), "wb");
                if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0)
                    return 1;
                std::printf("| %s (%zu bytes) | %s %s\n", file.c_str(), bytes.size(), damage.what.c_str(),
                            ImportLine(path, sample.Points() * copies).c_str());
                std::fflush(stdout);
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}
