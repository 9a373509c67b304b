#pragma once
// A window's help chapter on the chapter stack of its help (KasoHelp, KaVemoHelp): made current when the
// object is made or made active, taken off the stack when the object goes.

#include "core/KasoExport.h"

class KaHelpChapterStack;

class KASO_API KaHelpChapter {
public:
    // Copies the chapter without making it current.
    KaHelpChapter(const KaHelpChapter& other);
    KaHelpChapter& operator=(const KaHelpChapter& other);
    // Remove().
    virtual ~KaHelpChapter();

    // Makes the chapter current; a chapter that stood on the stack keeps its place.
    void SetActive();
    // Takes the chapter off the stack; the chapter made active before it becomes current again (0 if none).
    void Remove();
    int GetChapter() const { return m_chapter; }

protected:
    // Makes chapter current on stack, which must outlive the object.
    KaHelpChapter(KaHelpChapterStack& stack, int chapter);
    // Remove(), then makes chapter this object's chapter and current.
    void ChangeChapter(int chapter);

private:
    KaHelpChapterStack* m_stack;
    int m_chapter;
};
