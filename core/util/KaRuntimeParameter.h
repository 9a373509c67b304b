#pragma once
// The argument of a call through KaRuntimeLinker: a parameter for the callback and a place for its answer.
// Both are borrowed pointers; a derived class that carries owned data frees it in the Destroy operations.

#include "core/KasoExport.h"

class KASO_API KaRuntimeParameter {
public:
    KaRuntimeParameter() = default;
    KaRuntimeParameter(const KaRuntimeParameter&) = default;
    KaRuntimeParameter& operator=(const KaRuntimeParameter&) = default;
    virtual ~KaRuntimeParameter();

    virtual void SetParameter(void* parameter);
    virtual void SetReturnvalue(void* returnValue);
    // Do nothing here.
    virtual void DestroyParameter();
    virtual void DestroyReturnvalue();

    void* GetParameter() const { return m_parameter; }
    void* GetReturnvalue() const { return m_returnValue; }

private:
    void* m_parameter = nullptr;
    void* m_returnValue = nullptr;
};
