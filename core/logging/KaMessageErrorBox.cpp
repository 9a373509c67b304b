#include "KaMessageErrorBox.h"

#include "core/util/KaTextCodec.h"
#include "platform/MessageBox.h"

bool KaMessageErrorBox(const char* caption, const char* text)
{
    kaplat::MessageBox::Show(text ? text : "", caption ? caption : "", kaplat::MessageBox::Ok | kaplat::MessageBox::IconError);
    return true;
}

bool KaMessageErrorBox(const wchar_t* caption, const wchar_t* text)
{
    return KaMessageErrorBox(wstring2string(caption).c_str(), wstring2string(text).c_str());
}
