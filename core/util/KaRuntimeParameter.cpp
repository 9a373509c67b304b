#include "core/util/KaRuntimeParameter.h"

KaRuntimeParameter::~KaRuntimeParameter() = default;

void KaRuntimeParameter::SetParameter(void* parameter) { m_parameter = parameter; }

void KaRuntimeParameter::SetReturnvalue(void* returnValue) { m_returnValue = returnValue; }

void KaRuntimeParameter::DestroyParameter() {}

void KaRuntimeParameter::DestroyReturnvalue() {}
