#include "core/objects/Link.h"

Link::Link() = default;

Link::Link(LinkHdl* object, Function function) : m_object(object), m_function(function) {}

Link::Link(const Link& other) = default;

Link& Link::operator=(const Link& other) = default;

Link::~Link() = default;

