#pragma once
// The help chapters of the windows that exist or were made active, most recent on top, each at most once,
// and the current chapter. One instance per help class, used from the user-interface thread.

#include <vector>

class KaHelpChapterStack {
public:
    // chapter becomes current and is put on top unless it is on the stack already (where it stays).
    void Activate(int chapter);
    // Takes chapter off the stack; the top becomes current, 0 when the stack is empty.
    void Remove(int chapter);
    // 0 for none.
    int Current() const { return m_current; }

private:
    int m_current = 0;
    std::vector<int> m_stack;
};
