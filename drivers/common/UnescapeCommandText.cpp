#include "drivers/common/UnescapeCommandText.h"

std::string UnescapeCommandText(std::string_view escaped)
{
    std::string decoded;
    decoded.reserve(escaped.size());
    for (std::size_t i = 0; i < escaped.size() && escaped[i] != '\0'; ++i) {
        if (escaped[i] != '\\') {
            decoded += escaped[i];
            continue;
        }
        if (++i >= escaped.size() || escaped[i] == '\0')
            break;
        switch (escaped[i]) {
        case 'n':
        case 'N':
            decoded += '\n';
            break;
        case 'r':
        case 'R':
            decoded += '\r';
            break;
        case 's':
        case 'S':
            decoded += ' ';
            break;
        case 't':
        case 'T':
            decoded += '\t';
            break;
        default:
            decoded += escaped[i];
            break;
        }
    }
    return decoded;
}
