#include "core/util/KaRuntimeLinker.h"

KaRuntimeLinker::~KaRuntimeLinker() = default;

KaRuntimeLinker& KaRuntimeLinker::Instance()
{
    static KaRuntimeLinker* const m_spInstance = new KaRuntimeLinker;
    return *m_spInstance;
}

bool KaRuntimeLinker::Register(const std::string& name, const Link& link)
{
    return m_links.emplace(name, link).second;
}

bool KaRuntimeLinker::Remove(const std::string& name) { return m_links.erase(name) > 0; }

bool KaRuntimeLinker::Call(const std::string& name, KaRuntimeParameter& parameter)
{
    const auto found = m_links.find(name);
    if (found == m_links.end())
        return false;
    // A copy, so that the callback may remove its own name.
    const Link link = found->second;
    link.Call(&parameter);
    return true;
}
