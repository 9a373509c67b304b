#pragma once
// Answers the message boxes of one test from a script and records their texts; a box beyond the script gets
// its first button (OK or Yes). The handler that was installed before is back afterwards.

#include "platform/MessageBox.h"

#include <deque>
#include <string>
#include <vector>

namespace kasotest {

class ScriptedMessageBoxes {
public:
    struct Shown {
        std::string text;
        unsigned type;
    };

    explicit ScriptedMessageBoxes(std::deque<int> answers = {}) : m_answers(std::move(answers))
    {
        m_previous = kaplat::MessageBox::SetHandler([this](const std::string& text, const std::string&, unsigned type) {
            m_shown.push_back({text, type});
            if (!m_answers.empty()) {
                const int answer = m_answers.front();
                m_answers.pop_front();
                return answer;
            }
            const unsigned buttons = type & 0x0F;
            return buttons == kaplat::MessageBox::YesNo || buttons == kaplat::MessageBox::YesNoCancel
                       ? int(kaplat::MessageBox::IdYes)
                       : int(kaplat::MessageBox::IdOk);
        });
    }
    ~ScriptedMessageBoxes() { kaplat::MessageBox::SetHandler(m_previous); }
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    void Answer(int answer) { m_answers.push_back(answer); }
    const std::vector<Shown>& Boxes() const { return m_shown; }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Shown& shown : m_shown)
            texts.push_back(shown.text);
        return texts;
    }
    // The answers not used up.
    std::size_t Unused() const { return m_answers.size(); }

private:
    std::deque<int> m_answers;
    std::vector<Shown> m_shown;
    kaplat::MessageBox::Handler m_previous;
};

} // namespace kasotest
