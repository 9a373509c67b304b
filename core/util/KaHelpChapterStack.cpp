#include "core/util/KaHelpChapterStack.h"

#include <algorithm>

void KaHelpChapterStack::Activate(int chapter)
{
    m_current = chapter;
    if (std::find(m_stack.begin(), m_stack.end(), chapter) == m_stack.end())
        m_stack.push_back(chapter);
}

void KaHelpChapterStack::Remove(int chapter)
{
    std::erase(m_stack, chapter);
    m_current = m_stack.empty() ? 0 : m_stack.back();
}
