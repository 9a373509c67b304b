#pragma once
// A tree item holding a copy of one setting, a number or an 8-bit (UTF-8) text, that it stores back into the
// setting when committed.

#include "drivers/common/CDlgPropertyValueItemEditBase.h"

#include <functional>
#include <string>

template <class T>
class CDlgPropertyValueItemEdit : public CDlgPropertyValueItemEditBase {
public:
    using Store = std::function<void(const T&)>;

    // A text item's editor hands back at most this many characters.
    static constexpr std::size_t kMaxTextLength = 199;

    // value: the setting's value now; store: writes a value into the setting.
    CDlgPropertyValueItemEdit(uint32_t labelId, T value, Store store)
        : CDlgPropertyValueItemEditBase(labelId), m_value(std::move(value)), m_store(std::move(store))
    {
    }

    void Commit() override { m_store(m_value); }

protected:
    // Numbers are shown with 15 significant digits and read back with a decimal point; texts are shown as
    // they are.
    bool ExchangeValue(CDlgPropertyValueEditor& editor, bool save, std::wstring& why) override;
    std::size_t MaxLength() const override;

private:
    T m_value;
    Store m_store;
};

template <>
bool CDlgPropertyValueItemEdit<double>::ExchangeValue(CDlgPropertyValueEditor& editor, bool save, std::wstring& why);
template <>
std::size_t CDlgPropertyValueItemEdit<double>::MaxLength() const;
template <>
bool CDlgPropertyValueItemEdit<std::string>::ExchangeValue(CDlgPropertyValueEditor& editor, bool save, std::wstring& why);
template <>
std::size_t CDlgPropertyValueItemEdit<std::string>::MaxLength() const;
