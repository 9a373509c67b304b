#include "core/util/KaHelpChapter.h"

#include "core/util/KaHelpChapterStack.h"

KaHelpChapter::KaHelpChapter(KaHelpChapterStack& stack, int chapter) : m_stack(&stack), m_chapter(chapter)
{
    m_stack->Activate(chapter);
}

KaHelpChapter::KaHelpChapter(const KaHelpChapter& other) = default;

KaHelpChapter& KaHelpChapter::operator=(const KaHelpChapter& other)
{
    m_chapter = other.m_chapter;
    return *this;
}

KaHelpChapter::~KaHelpChapter() { Remove(); }

void KaHelpChapter::SetActive() { m_stack->Activate(m_chapter); }

void KaHelpChapter::Remove() { m_stack->Remove(m_chapter); }

void KaHelpChapter::ChangeChapter(int chapter)
{
    Remove();
    m_chapter = chapter;
    m_stack->Activate(chapter);
}
