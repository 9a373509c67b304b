#pragma once
// Named callbacks that code registers, removes and calls by name at run time. Instance() is the registry of
// the process; it is not locked and is used from one thread at a time.

#include "core/KasoExport.h"
#include "core/objects/Link.h"
#include "core/util/KaRuntimeParameter.h"

#include <map>
#include <string>

class KASO_API KaRuntimeLinker {
public:
    KaRuntimeLinker() = default;
    KaRuntimeLinker(const KaRuntimeLinker&) = default;
    KaRuntimeLinker& operator=(const KaRuntimeLinker&) = default;
    virtual ~KaRuntimeLinker();

    // The process-wide registry, made on the first call and kept until the process ends.
    static KaRuntimeLinker& Instance();

    // Stores a copy of link under name; false, keeping the old link, when name is taken. Names compare
    // exactly.
    bool Register(const std::string& name, const Link& link);
    // False when name is not registered.
    bool Remove(const std::string& name);
    // Calls the link of name with the parameter object's address; an unbound link does nothing. The
    // callback answers through parameter.SetReturnvalue; its own result is not passed on. False when name
    // is not registered.
    bool Call(const std::string& name, KaRuntimeParameter& parameter);

private:
    std::map<std::string, Link> m_links;
};
