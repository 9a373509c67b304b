#pragma once
// Base of the plug-in's prompts: which keyword the user entered last.

class AcUiPromptBase {
public:
    AcUiPromptBase() = default;
    virtual ~AcUiPromptBase() = default;

    // Index into the prompt's keywords (AcUiKeyword::Find), 0 before any; -1 for an entry that matched none.
    int GetKeywordIndex() const { return m_keywordIndex; }

protected:
    int m_keywordIndex = 0;
};
