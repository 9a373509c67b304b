#pragma once
// The keywords of one prompt: entry i of the global and of the localized list is the same keyword. Builds the
// texts that the host's keyword set-up and the prompt show, and finds what the user entered.

#include <string>
#include <vector>

class AcUiKeyword {
public:
    AcUiKeyword() = default;
    virtual ~AcUiKeyword() = default;

    void Add(const std::wstring& localized, const std::wstring& global);

    // "[" + the localized keywords joined by "/" + "]"; empty without keywords.
    std::wstring DisplayText() const;
    // For acedInitGet: each localized keyword and a blank, "_ ", then each global keyword and a blank.
    std::wstring InitText() const;
    // The index of the first global keyword equal to input, else of the first equal localized one; -1 when
    // none is (the comparison is exact).
    int Find(const std::wstring& input) const;

    std::size_t Count() const { return m_global.size(); }
    bool Empty() const { return m_global.empty(); }
    const std::vector<std::wstring>& Global() const { return m_global; }
    const std::vector<std::wstring>& Localized() const { return m_localized; }

private:
    std::vector<std::wstring> m_global;
    std::vector<std::wstring> m_localized;
};
