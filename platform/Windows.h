#pragma once
// Window handles and message delivery: a handle names a receiver; a message is sent on the caller's thread
// or posted through the dispatcher that the user interface (or a test) installs.

#include "PlatformExport.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kaplat {

using WindowHandle = struct WindowTag*;
using WParam = uintptr_t;
using LParam = intptr_t;

// A posted message; payload, when set, keeps the data that lParam points at alive until delivery.
struct PostedMessage {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    std::shared_ptr<const void> payload;
};

class PLATFORM_API Windows {
public:
    using Handler = std::function<LParam(uint32_t message, WParam wParam, LParam lParam)>;
    // Queues a message for delivery on the receiver's thread; true when it was queued.
    using Dispatcher = std::function<bool(PostedMessage message)>;

    // A new handle for the receiver; handles are never reused within a process.
    static WindowHandle Create(Handler handler);
    static void Destroy(WindowHandle window);
    static bool Exists(WindowHandle window);

    // Calls the receiver at once, on this thread; 0 when the window does not exist.
    static LParam Send(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

    // Hands the message to the dispatcher; false when the window does not exist or no dispatcher is set.
    static bool Post(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
    // Posts a copy of data that the receiver finds behind lParam until its handler returns. The copy is freed by
    // code of the calling module: a module that may be unloaded before delivery posts its texts with PostText.
    template <class T>
    static bool PostWithPayload(WindowHandle window, uint32_t message, WParam wParam, T data)
    {
        auto copy = std::make_shared<const T>(std::move(data));
        const auto lParam = reinterpret_cast<LParam>(copy.get());
        return PostMessage({window, message, wParam, lParam, std::move(copy)});
    }

    // Posts a copy of text that the receiver finds as a std::wstring behind lParam until its handler returns;
    // the copy belongs to this library, so it outlives the module that posted it.
    static bool PostText(WindowHandle window, uint32_t message, WParam wParam, std::wstring text);

    // Called by the dispatcher on the receiver's thread; a message for a destroyed window is dropped.
    static void Deliver(const PostedMessage& message);

    static Dispatcher SetDispatcher(Dispatcher dispatcher);

    // The program's main window, null until the user interface names one; returns the one it replaced.
    static WindowHandle SetMainWindow(WindowHandle window);
    static WindowHandle MainWindow();

private:
    static bool PostMessage(PostedMessage message);
};

} // namespace kaplat
