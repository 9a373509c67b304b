#pragma once
// A string table: the built-in German texts of a deliverable, or the texts of a language module. A language
// module exports its table through the function named KaLanguageTableSymbol.

#include <cstddef>
#include <cstdint>
#include <span>

// One text by its string id, UTF-8.
struct KaStringEntry {
    std::uint32_t id;
    const char* text;
};

// What a language module exports under KaLanguageTableSymbol: its entries and their number.
using KaLanguageTableFn = const KaStringEntry* (*)(std::size_t* count);
inline constexpr const char* KaLanguageTableSymbol = "KaLanguageStrings";

class KaStringTable {
public:
    constexpr KaStringTable() = default;
    constexpr explicit KaStringTable(std::span<const KaStringEntry> entries) : m_entries(entries) {}

    // The text of the id, null when the table lacks it.
    const char* Find(std::uint32_t id) const
    {
        for (const KaStringEntry& entry : m_entries) {
            if (entry.id == id)
                return entry.text;
        }
        return nullptr;
    }
    std::span<const KaStringEntry> Entries() const { return m_entries; }

private:
    std::span<const KaStringEntry> m_entries;
};

// Where a deliverable's texts are looked up: the table of a loaded language module. Null stands for the
// deliverable's own, built-in texts.
using KaResourceHandle = const KaStringTable*;
