/*
 * Gathers typed characters in m_typed until a terminator turns them into one queued answer, which
 * Pop takes from the front. Escape drops the half-typed text on both typing paths, but AppendTyped
 * queues the cancel behind waiting items while PostChar puts it ahead of them.
 */
#include "cadhost/InputQueue.h"

namespace cadhost {

void InputQueue::EndTyped(bool echo)
{
    InputItem item;
    item.kind = m_typed.empty() ? InputItem::Enter : InputItem::Text;
    item.text = std::move(m_typed);
    item.echo = echo;
    // A moved-from string has no specified content, so it is emptied explicitly before the next
    // answer.
    m_typed.clear();
    m_items.push_back(std::move(item));
}

void InputQueue::AppendTyped(const std::wstring& text, bool echo)
{
    for (wchar_t c : text) {
        // A space ends an answer here, so "1 2" followed by a line feed gives two texts; PostChar
        // keeps spaces as part of the text.
        if (c == L' ' || c == L'\n' || c == L'\r')
            EndTyped(echo);
        else if (c == 27) {
            m_typed.clear();
            m_items.push_back(InputItem{InputItem::Cancel, L"", echo});
        } else
            m_typed += c;
    }
}

void InputQueue::AppendItem(InputItem item)
{
    m_items.push_back(std::move(item));
}

void InputQueue::PushCancelFront()
{
    m_typed.clear();
    m_items.push_front(InputItem{InputItem::Cancel, L"", true});
}

void InputQueue::PostChar(wchar_t character)
{
    if (character == 27)
        PushCancelFront();
    else if (character == L'\r' || character == L'\n')
        EndTyped(true);
    else
        m_typed += character;
}

std::optional<InputItem> InputQueue::Pop()
{
    if (m_items.empty())
        return std::nullopt;
    InputItem item = std::move(m_items.front());
    m_items.pop_front();
    return item;
}

void InputQueue::Clear()
{
    m_items.clear();
    m_typed.clear();
}

} // namespace cadhost
