#include "Windows.h"
#include "Hook.h"

#include <atomic>
#include <map>
#include <mutex>

namespace kaplat {
namespace {

struct WindowTable {
    std::mutex mutex;
    std::map<WindowHandle, Windows::Handler> handlers;
    uintptr_t next = 1;
};

WindowTable& Table()
{
    static WindowTable table;
    return table;
}

std::atomic<WindowHandle> g_mainWindow{nullptr};

Hook<Windows::Dispatcher>& TheDispatcher()
{
    static Hook<Windows::Dispatcher> hook;
    return hook;
}

Windows::Handler HandlerOf(WindowHandle window)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    const auto it = table.handlers.find(window);
    return it == table.handlers.end() ? Windows::Handler() : it->second;
}

} // namespace

WindowHandle Windows::Create(Handler handler)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    const auto window = reinterpret_cast<WindowHandle>(table.next++);
    table.handlers.emplace(window, std::move(handler));
    return window;
}

void Windows::Destroy(WindowHandle window)
{
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.handlers.erase(window);
}

bool Windows::Exists(WindowHandle window)
{
    return static_cast<bool>(HandlerOf(window));
}

LParam Windows::Send(WindowHandle window, uint32_t message, WParam wParam, LParam lParam)
{
    const Handler handler = HandlerOf(window);
    return handler ? handler(message, wParam, lParam) : 0;
}

bool Windows::Post(WindowHandle window, uint32_t message, WParam wParam, LParam lParam)
{
    return PostMessage({window, message, wParam, lParam, nullptr});
}

bool Windows::PostMessage(PostedMessage message)
{
    if (!Exists(message.window))
        return false;
    const Dispatcher dispatcher = TheDispatcher().Get();
    return dispatcher && dispatcher(std::move(message));
}

bool Windows::PostText(WindowHandle window, uint32_t message, WParam wParam, std::wstring text)
{
    return PostWithPayload(window, message, wParam, std::move(text));
}

void Windows::Deliver(const PostedMessage& message)
{
    if (const Handler handler = HandlerOf(message.window))
        handler(message.message, message.wParam, message.lParam);
}

Windows::Dispatcher Windows::SetDispatcher(Dispatcher dispatcher)
{
    return TheDispatcher().Set(std::move(dispatcher));
}

WindowHandle Windows::SetMainWindow(WindowHandle window)
{
    return g_mainWindow.exchange(window);
}

WindowHandle Windows::MainWindow()
{
    return g_mainWindow.load();
}

} // namespace kaplat
