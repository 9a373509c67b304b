/*
 * Keeps a station's position and instrument height beside the list node's name, and writes and
 * reads them as text. Write and Read must handle the same fields in the same order, because the
 * values carry no labels.
 */
#include "vemotools/CVemoStandpunkt.h"

#include "core/textio/KaExactNumber.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"

#include <ostream>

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
    // The numbers are compared exactly, without a tolerance.
    return GetName() != other.GetName() || m_x != other.m_x || m_y != other.m_y || m_z != other.m_z ||
           m_instrumentHeight != other.m_instrumentHeight;
}

void CVemoStandpunkt::SetPos(double x, double y, double z)
{
    // The instrument height stays as it was.
    m_x = x;
    m_y = y;
    m_z = z;
}

KaPoint CVemoStandpunkt::GetPos() const
{
    return KaPoint(0, m_x, m_y, m_z);
}

std::ostream& CVemoStandpunkt::Write(std::ostream& os) const
{
    KaObject::Write(os);
    for (const double value : {m_x, m_y, m_z, m_instrumentHeight})
        KaWriteExactNumber(os, value);
    return os;
}

int CVemoStandpunkt::Read(KaReaderObject* reader)
{
    // The object part stands first in the text, so it must be read before the numbers.
    KaObject::Read(reader);
    KaStreamParser tokens = reader->GetStreamParser();
    // Each value is stored as soon as it is read: when the third token throws, X and Y are already
    // new while Z and the height are still old.
    for (double* value : {&m_x, &m_y, &m_z, &m_instrumentHeight})
        *value = KaReadExactNumber(tokens);
    return 1;
}
