#include "core/textio/KaParserToken.h"

double KaParserToken::GetNumber() const
{
    switch (m_type) {
    case KaTokInt:
    case KaTokFloat:
        return m_float;
    default:
        return 0.0;
    }
}
