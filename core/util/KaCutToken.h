#pragma once
// Cutting the next token out of a writable text, as strstok does, with any test for the delimiters.

#include <cstring>

// The token from next on, 0-terminated in place, after skipping delimiters; next then stands after it.
// A token starting with quote runs to the next quote, which is cut off with the character after it;
// without a closing quote it runs to the end. Null, with next at the end, when only delimiters are left.
// isDelimiter is never asked about the terminating 0.
template <class IsDelimiter>
char* KaCutToken(char*& next, IsDelimiter isDelimiter, char quote)
{
    char* at = next;
    if (at == nullptr)
        return nullptr;
    while (*at != '\0' && isDelimiter(*at))
        ++at;
    next = at;
    if (*at == '\0')
        return nullptr;
    if (*at == quote) {
        char* token = at + 1;
        char* close = std::strchr(token, quote);
        if (close == nullptr) {
            next = token + std::strlen(token);
            return token;
        }
        *close = '\0';
        next = close + 1;
        if (*next != '\0')
            *next++ = '\0';
        return token;
    }
    char* token = at;
    while (*at != '\0' && !isDelimiter(*at))
        ++at;
    if (*at != '\0')
        *at++ = '\0';
    next = at;
    return token;
}
