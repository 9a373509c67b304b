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

int DefaultButton(unsigned type)
{
    const unsigned second = type & MessageBox::DefaultButton2;
    const unsigned third = type & MessageBox::DefaultButton3;
    switch (type & 0xF) {
    case MessageBox::YesNoCancel:
        return third ? MessageBox::IdCancel : second ? MessageBox::IdNo : MessageBox::IdYes;
    case MessageBox::YesNo:
        return second ? MessageBox::IdNo : MessageBox::IdYes;
    case MessageBox::OkCancel:
        return second ? MessageBox::IdCancel : MessageBox::IdOk;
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
    return DefaultButton(type);
}

MessageBox::Handler MessageBox::SetHandler(Handler handler)
{
    return TheHandler().Set(std::move(handler));
}

} // namespace kaplat
