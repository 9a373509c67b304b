#pragma once
// The remote-control pad's logic: the pointer's distance from the centre sets the turning speed in two axes;
// two fields along the bottom edge start the target search and switch the target lock. Mouse and key events
// come in, commands for the instrument go out. Positions are pixels of the pad, rates lie in [-1, 1].

#include <functional>

class KaJoystickModel {
public:
    struct Rect {
        int left = 0, top = 0, right = 0, bottom = 0; // right and bottom outside
        bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    };
    // What goes to the instrument.
    struct Commands {
        std::function<void(double x, double y)> move; // relative motion; (0, 0) stops
        std::function<void()> search;
        std::function<void(bool on)> lock;
    };

    static constexpr int FieldHeight = 14;

    explicit KaJoystickModel(Commands commands) : m_commands(std::move(commands)) {}

    // On drawing with the pad's size: the fields, and the pointer to the centre unless it was put there.
    void Layout(int width, int height);

    // Mouse: a press, a move (with or without the button), a release.
    void Press(int x, int y);
    void Move(int x, int y);
    void Release(int x, int y);
    // Keys: Ctrl down and up, an arrow (one pixel), Shift.
    void CtrlDown();
    void CtrlUp();
    void Arrow(int dx, int dy);
    void Shift();

    bool IsMoving() const { return m_moving; }
    bool IsLocked() const { return m_locked; }
    bool IsCentred() const { return m_centred; }
    double RateX() const { return m_rateX; }
    double RateY() const { return m_rateY; }
    int PointerX() const { return m_x; }
    int PointerY() const { return m_y; }
    const Rect& SearchField() const { return m_search; }
    const Rect& LockField() const { return m_lock; }

private:
    void PointerEvent(int x, int y, bool pressed, bool released);
    static double Rate(int position, int size);

    Commands m_commands;
    bool m_moving = false;
    double m_rateX = 0;
    double m_rateY = 0;
    int m_x = 0;
    int m_y = 0;
    bool m_centred = false;
    Rect m_search;
    Rect m_lock;
    bool m_searchPressed = false;
    bool m_locked = false;
    int m_width = 0;
    int m_height = 0;
};
