#include "RegisteredMessages.h"

#include <map>
#include <mutex>
#include <string>

namespace kaplat {

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace registered_messages {
namespace {

struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        const auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [&](char x, char y) { return lower(x) < lower(y); });
    }
};

} // namespace
} // namespace registered_messages

uint32_t RegisteredMessages::Register(std::string_view name)
{
    if (name.empty())
        return 0;
    static std::mutex mutex;
    static std::map<std::string, uint32_t, registered_messages::NoCaseLess> ids;
    std::lock_guard lock(mutex);
    const auto [it, added] = ids.emplace(std::string(name), FirstId + static_cast<uint32_t>(ids.size()));
    return it->second;
}

} // namespace kaplat
