#pragma once
// Callback value: an object and one of its member functions taking void* and returning a 32-bit value.

#include "core/KasoExport.h"
#include "core/objects/LinkHdl.h"

#include <cstdint>
#include <type_traits>

class KASO_API Link {
public:
    using Function = std::int32_t (LinkHdl::*)(void*);

    Link() = default;
    Link(LinkHdl* object, Function function) : m_object(object), m_function(function) {}
    // Binds a member function of a class derived from LinkHdl.
    template <class C, class M>
        requires std::is_base_of_v<LinkHdl, M> && std::is_base_of_v<M, C>
    Link(C* object, std::int32_t (M::*function)(void*))
        : Link(static_cast<LinkHdl*>(object), static_cast<Function>(function))
    {
    }
    Link(const Link& other) = default;
    Link& operator=(const Link& other) = default;
    virtual ~Link() = default;

    // 0 when unbound, else the function's result.
    std::int32_t Call(void* argument) const { return IsSet() ? (m_object->*m_function)(argument) : 0; }
    int IsSet() const { return m_object && m_function ? 1 : 0; }
    int operator!() const { return !IsSet(); }

private:
    LinkHdl* m_object = nullptr;
    Function m_function = nullptr;
};
