#pragma once
// Answers waiting for the running input request: text sent to execute (split into answers at blanks and
// line feeds, the rest staying typed), posted characters and script lines.

#include "cadhost/CadhostExport.h"
#include "cadhost/InputItem.h"

#include <deque>
#include <optional>
#include <string>

namespace cadhost {

class CADHOST_API InputQueue {
public:
    // Splits the text as AcApDocManager::sendStringToExecute describes.
    void AppendTyped(const std::wstring& text, bool echo);
    // One whole answer at the back.
    void AppendItem(InputItem item);
    // Escape before everything waiting; the typed rest is dropped.
    void PushCancelFront();
    // A posted character (see PostCommandLineChar).
    void PostChar(wchar_t character);
    std::optional<InputItem> Pop();
    bool Empty() const { return m_items.empty(); }
    // Drops everything waiting and the typed rest.
    void Clear();

private:
    void EndTyped(bool echo);

    std::deque<InputItem> m_items;
    std::wstring m_typed;
};

} // namespace cadhost
