#pragma once
// The one measuring dialog of the window command: the host's form "window", with the jamb outline's A, B and C.

class CDlgMeasureOpening;

class CDlgMeasureWindowSingleton {
public:
    static CDlgMeasureOpening& Dialog();
};
