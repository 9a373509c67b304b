#pragma once
// Compares a text with a shape in which '9' stands for any decimal digit.

#include <string_view>

inline bool HasShape(std::wstring_view text, std::wstring_view shape)
{
    if (text.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= L'0' && text[i] <= L'9';
        if (shape[i] == L'9' ? !digit : text[i] != shape[i])
            return false;
    }
    return true;
}
