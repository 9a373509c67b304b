#include "cadhost/kavcad/KeepBeside.h"

#include <filesystem>
#include <system_error>

namespace keep_beside {
namespace {

namespace fs = std::filesystem;

// Gives up after this many names taken.
constexpr int kNames = 1000;

fs::path Candidate(const fs::path& path, int number)
{
    std::string name = path.stem().string() + ".orig";
    if (number > 1)
        name += "-" + std::to_string(number);
    return path.parent_path() / (name + path.extension().string());
}

} // namespace
} // namespace keep_beside

std::optional<std::string> KeepBeside(const std::string& path, std::string& error)
{
    using namespace keep_beside;
    std::error_code ec;
    for (int number = 1; number <= kNames; ++number) {
        // A copy of its own, not a second name: a program that later writes the file in place must not change it.
        const fs::path kept = Candidate(path, number);
        if (fs::copy_file(path, kept, fs::copy_options::none, ec))
            return kept.string();
        if (ec != std::errc::file_exists) {
            // No half copy stays behind.
            std::error_code ignored;
            fs::remove(kept, ignored);
            break;
        }
    }
    error = ec ? ec.message() : "no free name";
    return std::nullopt;
}
