/*
 * Routes the platform layer's posted messages, message boxes and beeps to Qt while a KaQtPlatform
 * lives. The constructor installs the handlers and keeps the ones they replaced for the destructor
 * to put back. A posted message goes through KaQueuedCall into the application's event queue and
 * is delivered from there, while a message box holds its caller in ShowMessageBox until it is
 * answered.
 */
#include "uikit/KaQtPlatform.h"

#include "uikit/KaDialogsAbove.h"
#include "uikit/KaQueuedCall.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <vector>

KaQtPlatform::KaQtPlatform(std::string caption) : m_caption(std::move(caption))
{
    m_previousDispatcher = kaplat::Windows::SetDispatcher([](kaplat::PostedMessage message) {
        QCoreApplication* application = QCoreApplication::instance();
        // Without an application there is no event queue to post to; false means that nothing was
        // queued.
        if (!application)
            return false;
        // The closure owns the message, because delivery comes after this dispatcher has returned.
        return KaQueuedCall::Post(application, [message = std::move(message)] { kaplat::Windows::Deliver(message); });
    });
    // The handler reads m_caption through this, so it must not stay installed longer than the
    // object lives.
    m_previousMessageBox = kaplat::MessageBox::SetHandler([this](const std::string& text, const std::string& caption, unsigned type) {
        return ShowMessageBox(text, caption.empty() ? m_caption : caption, type);
    });
    m_previousBeeper = kaplat::Beeper::SetPlayer([](int, int) {
        QApplication::beep();
        return true;
    });
    m_dialogsAbove = std::make_unique<KaDialogsAbove>();
}

KaQtPlatform::~KaQtPlatform()
{
    // Taken down in the reverse order of the constructor.
    m_dialogsAbove.reset();
    kaplat::Beeper::SetPlayer(m_previousBeeper);
    kaplat::MessageBox::SetHandler(m_previousMessageBox);
    kaplat::Windows::SetDispatcher(m_previousDispatcher);
}

int KaQtPlatform::ShowMessageBox(const std::string& text, const std::string& caption, unsigned type)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    switch (type & 0xF0) {
    case kaplat::MessageBox::IconError:
        box.setIcon(QMessageBox::Critical);
        break;
    case kaplat::MessageBox::IconQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case kaplat::MessageBox::IconWarning:
        box.setIcon(QMessageBox::Warning);
        break;
    case kaplat::MessageBox::IconInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    // Qt's standard buttons, whose texts follow the program's language (KaQtTranslations).
    struct Choice {
        QMessageBox::StandardButton button;
        int result;
    };
    std::vector<Choice> choices;
    // The low four bits choose the button set, and an unknown set gives a lone OK. The order of
    // the choices matters: the default-button flags count positions in it, and its last entry
    // answers for Escape.
    switch (type & 0x0F) {
    case kaplat::MessageBox::OkCancel:
        choices = {{QMessageBox::Ok, kaplat::MessageBox::IdOk}, {QMessageBox::Cancel, kaplat::MessageBox::IdCancel}};
        break;
    case kaplat::MessageBox::YesNoCancel:
        choices = {{QMessageBox::Yes, kaplat::MessageBox::IdYes},
                   {QMessageBox::No, kaplat::MessageBox::IdNo},
                   {QMessageBox::Cancel, kaplat::MessageBox::IdCancel}};
        break;
    case kaplat::MessageBox::YesNo:
        choices = {{QMessageBox::Yes, kaplat::MessageBox::IdYes}, {QMessageBox::No, kaplat::MessageBox::IdNo}};
        break;
    default:
        choices = {{QMessageBox::Ok, kaplat::MessageBox::IdOk}};
        break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice& choice : choices)
        buttons |= choice.button;
    // The buttons must exist before the default and escape buttons are set, since both are looked
    // up among them.
    box.setStandardButtons(buttons);
    // Return takes the default button, Escape the last (No, or Cancel where there is one).
    const std::size_t preferred = (type & kaplat::MessageBox::DefaultButton3) ? 2
                                  : (type & kaplat::MessageBox::DefaultButton2) ? 1
                                                                                : 0;
    // The position is limited to the buttons present: YesNo with DefaultButton3 gives min(2, 1) =
    // 1, which is No.
    box.setDefaultButton(choices[std::min(preferred, choices.size() - 1)].button);
    box.setEscapeButton(box.button(choices.back().button));
    const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const Choice& choice : choices) {
        if (choice.button == chosen)
            return choice.result;
    }
    // Closed without a button: as Escape.
    return choices.back().result;
}
