#pragma once
// The languages the program can be switched to: German (built in) first, then the language modules installed
// beside the program, each under its own name (a language without its module is not offered); and the one chosen in the registry value "KasoLanguage",
// which all deliverables read at their next start.

#include <string>
#include <vector>

class KaLanguageChoice {
public:
    struct Language {
        std::wstring name; // in its own language ("Deutsch", "English")
        std::wstring key;  // the registry value; empty for German
    };

    // The languages of the deliverable named moduleName (its language modules lie beside it).
    explicit KaLanguageChoice(const std::wstring& moduleName);

    const std::vector<Language>& Languages() const { return m_languages; }
    // The index of the language the registry names; German (0) when its module is missing, as the program
    // then runs in German.
    int Chosen() const { return m_chosen; }
    // Stores the language of index for the next start; false when the registry could not be written.
    bool Choose(int index);

private:
    std::vector<Language> m_languages;
    int m_chosen = 0;
};
