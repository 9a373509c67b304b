#include "langres/CTemporaryResourceOverride.h"
#include "langres/KaLanguageModule.h"

CTemporaryResourceOverride::CTemporaryResourceOverride() : CTemporaryResourceOverride(GetLanguageResourceHandle()) {}

CTemporaryResourceOverride::CTemporaryResourceOverride(KaResourceHandle handle) : m_previous(GetResourceHandle())
{
    if (handle)
        SetResourceHandle(handle);
}

CTemporaryResourceOverride::~CTemporaryResourceOverride()
{
    SetResourceHandle(m_previous);
}
