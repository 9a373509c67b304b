#include "SerialPortList.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <utility>

namespace kaplat {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view Families[] = {"ttyS", "ttyUSB", "ttyACM"};

// The family index and number of a name such as "ttyUSB3"; false for any other name.
bool ParseName(std::string_view name, std::size_t& family, unsigned& number)
{
    for (std::size_t f = 0; f < std::size(Families); ++f) {
        if (!name.starts_with(Families[f]) || name.size() == Families[f].size())
            continue;
        const char* first = name.data() + Families[f].size();
        const char* last = name.data() + name.size();
        const auto [end, ec] = std::from_chars(first, last, number);
        if (ec == std::errc() && end == last) {
            family = f;
            return true;
        }
    }
    return false;
}

// The kernel creates ttyS nodes for UARTs that may not exist; those report port type 0 (unknown).
bool HasUart(const fs::path& ttyClassFolder, const std::string& name)
{
    std::ifstream in(ttyClassFolder / name / "type");
    int type = 0;
    return static_cast<bool>(in >> type) && type != 0;
}

} // namespace

std::vector<std::string> SerialPortList::Enumerate()
{
    return Enumerate("/dev", "/sys/class/tty");
}

std::vector<std::string> SerialPortList::Enumerate(const std::string& devFolder, const std::string& ttyClassFolder)
{
    std::vector<std::pair<std::pair<std::size_t, unsigned>, std::string>> found;
    std::error_code ec;
    for (fs::directory_iterator it(devFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::size_t family = 0;
        unsigned number = 0;
        std::error_code typeError;
        if (!ParseName(name, family, number) || fs::is_directory(it->path(), typeError))
            continue;
        if (family == 0 && !HasUart(ttyClassFolder, name))
            continue;
        found.push_back({{family, number}, it->path().string()});
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& entry : found)
        paths.push_back(std::move(entry.second));
    return paths;
}

} // namespace kaplat
