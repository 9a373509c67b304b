#include "core/objects/Link.h"

Link::Link() = default;

Link::Link(LinkHdl* object, Function function) : m_object(object), m_function(function) {}

Link::Link(const Link& other) = default;

Link& Link::operator=(const Link& other) = default;

Link::~Link() = default;

std::int32_t Link::Call(void* argument) const
{
    if (!IsSet())
        return 0;
    return (m_object->*m_function)(argument);
}

int Link::IsSet() const
{
    return m_object && m_function ? 1 : 0;
}
