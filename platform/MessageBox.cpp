#include "MessageBox.h"
#include "Hook.h"

#include <cstdio>

namespace kaplat {
namespace {

Hook<MessageBox::Handler>& TheHandler()
{
    static Hook<MessageBox::Handler> hook;
    return hook;
}

int FirstButton(unsigned type)
{
    switch (type & 0xF) {
    case MessageBox::YesNoCancel:
    case MessageBox::YesNo:
        return MessageBox::IdYes;
    default:
        return MessageBox::IdOk;
    }
}

} // namespace

int MessageBox::Show(const std::string& text, const std::string& caption, unsigned type)
{
    if (auto handler = TheHandler().Get())
        return handler(text, caption, type);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return FirstButton(type);
}

MessageBox::Handler MessageBox::SetHandler(Handler handler)
{
    return TheHandler().Set(std::move(handler));
}

} // namespace kaplat
