#include "KaProgressBarRouter.h"

#include "platform/RegisteredMessages.h"

#include <cwchar>

namespace {

struct RouterState {
    kaplat::WindowHandle window = nullptr;
    wchar_t text[KaProgressBarRouter::TextSize] = {};
    int lower = 0;
    int upper = 100;
    int pos = 0;
    uint32_t msgShow = 0;
    uint32_t msgSetPos = 0;
    uint32_t msgHide = 0;
};

RouterState g_state;

uint32_t MessageId(uint32_t* id, const char* name)
{
    if (*id == 0)
        *id = kaplat::RegisteredMessages::Register(name);
    return *id;
}

int Post(uint32_t message, kaplat::WParam wParam, kaplat::LParam lParam)
{
    if (!g_state.window)
        return 0;
    return kaplat::Windows::Post(g_state.window, message, wParam, lParam) ? 1 : 0;
}

} // namespace

void KaProgressBarRouter::SetMsgHWND(kaplat::WindowHandle window)
{
    g_state.window = window;
}

int KaProgressBarRouter::ShowProgressBar(const wchar_t* text, int lower, int upper)
{
    std::wcsncpy(g_state.text, text ? text : L"", TextSize - 1);
    g_state.text[TextSize - 1] = L'\0';
    g_state.lower = lower;
    g_state.upper = upper;
    return Post(GetMsgShowProgressBar(), static_cast<kaplat::WParam>(lower), static_cast<kaplat::LParam>(upper));
}

int KaProgressBarRouter::SetProgressBarPos(int pos)
{
    g_state.pos = pos;
    return Post(GetMsgSetProgressBarPos(), static_cast<kaplat::WParam>(pos), 0);
}

int KaProgressBarRouter::HideProgressBar()
{
    return Post(GetMsgHideProgresBar(), 0, 0);
}

uint32_t KaProgressBarRouter::GetMsgShowProgressBar()
{
    return MessageId(&g_state.msgShow, "MsgKaShowProgressbar");
}

uint32_t KaProgressBarRouter::GetMsgSetProgressBarPos()
{
    return MessageId(&g_state.msgSetPos, "MsgKaSetProgressBarPos");
}

uint32_t KaProgressBarRouter::GetMsgHideProgresBar()
{
    return MessageId(&g_state.msgHide, "MsgKaHideProgresBar");
}

const wchar_t* KaProgressBarRouter::GetProgressBarText()
{
    return g_state.text;
}

int KaProgressBarRouter::GetProgressBarLower()
{
    return g_state.lower;
}

int KaProgressBarRouter::GetProgressBarUpper()
{
    return g_state.upper;
}

int KaProgressBarRouter::GetProgressBarPos()
{
    return g_state.pos;
}
