#pragma once
// Remembers a window's place and size in the program's profile under the window's name.

#include "uikit/UiKitExport.h"

#include <string>

class QWidget;

class UIKIT_API CWinPosSize {
public:
    explicit CWinPosSize(std::string name) : m_name(std::move(name)) {}

    // Puts the window where it was last saved; false (window unchanged) when nothing was saved or the place
    // lies on no screen.
    bool LoadWinPos(QWidget* window) const;
    void SaveWinPos(const QWidget* window) const;

private:
    std::string m_name;
};
