#include "vemotools/CVemoStandpunkt.h"

CVemoStandpunkt::CVemoStandpunkt() = default;

CVemoStandpunkt::CVemoStandpunkt(const std::wstring& name, double x, double y, double z, double instrumentHeight)
    : KaListnode(name)
    , m_x(x)
    , m_y(y)
    , m_z(z)
    , m_instrumentHeight(instrumentHeight)
{
}

CVemoStandpunkt::CVemoStandpunkt(const CVemoStandpunkt& other) = default;

CVemoStandpunkt& CVemoStandpunkt::operator=(const CVemoStandpunkt& other) = default;

CVemoStandpunkt::~CVemoStandpunkt() = default;

bool CVemoStandpunkt::operator!=(const CVemoStandpunkt& other) const
{
    return GetName() != other.GetName() || m_x != other.m_x || m_y != other.m_y || m_z != other.m_z ||
           m_instrumentHeight != other.m_instrumentHeight;
}

void CVemoStandpunkt::SetPos(double x, double y, double z)
{
    m_x = x;
    m_y = y;
    m_z = z;
}

KaPoint CVemoStandpunkt::GetPos() const
{
    return KaPoint(0, m_x, m_y, m_z);
}
