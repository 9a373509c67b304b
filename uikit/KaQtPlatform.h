#pragma once
// Puts the platform's window messages, message boxes and beeps onto Qt for a program with a user interface:
// posted messages are delivered in the event loop of the QApplication's thread, message boxes are Qt
// dialogs, beeps ring the desktop's bell; modal windows open above any window kept on top (KaDialogsAbove). Made once after the QApplication; the destructor restores what
// was installed before.

#include "uikit/UiKitExport.h"

#include "platform/Beeper.h"
#include "platform/MessageBox.h"
#include "platform/Windows.h"

#include <memory>
#include <string>

class KaDialogsAbove;

class UIKIT_API KaQtPlatform {
public:
    // caption: the title of message boxes that name none.
    explicit KaQtPlatform(std::string caption);
    ~KaQtPlatform();
    KaQtPlatform(const KaQtPlatform&) = delete;
    KaQtPlatform& operator=(const KaQtPlatform&) = delete;

    // The Qt message box for a text, a caption and Windows-style type flags; returns the button's result.
    static int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type);

private:
    std::string m_caption;
    kaplat::Windows::Dispatcher m_previousDispatcher;
    kaplat::MessageBox::Handler m_previousMessageBox;
    kaplat::Beeper::Player m_previousBeeper;
    std::unique_ptr<KaDialogsAbove> m_dialogsAbove;
};
