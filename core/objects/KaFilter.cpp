#include "core/objects/KaFilter.h"

KaFilter::~KaFilter() = default;

unsigned int KaTrueFilter::Test(const KaObject*) const
{
    return 1;
}

unsigned int KaFalseFilter::Test(const KaObject*) const
{
    return 0;
}

KaTestFilter::KaTestFilter(Function function) : m_function(function) {}

unsigned int KaTestFilter::Test(const KaObject* object) const
{
    return m_function(object);
}

KaNotFilter::KaNotFilter(const KaFilter* operand) : m_operand(operand) {}

KaNotFilter::~KaNotFilter() = default;

unsigned int KaNotFilter::Test(const KaObject* object) const
{
    return m_operand->Test(object) ? 0 : 1;
}

KaBinaryFilter::KaBinaryFilter(const KaFilter* left, const KaFilter* right) : m_left(left), m_right(right) {}

KaBinaryFilter::~KaBinaryFilter() = default;

unsigned int KaBinaryFilter::Test(const KaObject* object) const
{
    return m_left->Test(object) || m_right->Test(object) ? 1 : 0;
}

KaOrFilter::KaOrFilter(const KaFilter* left, const KaFilter* right) : KaBinaryFilter(left, right) {}

unsigned int KaOrFilter::Test(const KaObject* object) const
{
    return KaBinaryFilter::Test(object);
}

KaAndFilter::KaAndFilter(const KaFilter* left, const KaFilter* right) : KaBinaryFilter(left, right) {}

unsigned int KaAndFilter::Test(const KaObject* object) const
{
    return m_left->Test(object) && m_right->Test(object) ? 1 : 0;
}
