#include "core/geometry/KaAffineConstraint.h"

#include "core/geometry/KaVector3d.h"
#include "core/util/KaNumberText.h"

#include <cfloat>
#include <cmath>
#include <fstream>

namespace {

std::string& DebugFolder()
{
    static std::string folder;
    return folder;
}

} // namespace

KaAffineConstraint::KaAffineConstraint() = default;

KaAffineConstraint::~KaAffineConstraint() = default;

double KaAffineConstraint::GetK(const KaVector3d& v) { return v.x() == 0 ? -DBL_MAX : -v.y() / v.x(); }

void KaAffineConstraint::SetDebugFolder(const std::string& folder) { DebugFolder() = folder; }

const std::string& KaAffineConstraint::GetDebugFolder() { return DebugFolder(); }

std::string KaAffineConstraint::DebugFile(const char* name)
{
    const std::string& folder = DebugFolder();
    if (folder.empty())
        return {};
    return folder.back() == '/' ? folder + name : folder + '/' + name;
}

void KaAffineConstraint::WriteDbgLog(const char* /*name*/) const
{
    const std::string path = DebugFile("AffinConstraint.txt");
    if (path.empty())
        return;
    std::ofstream file(path, std::ios::app | std::ios::binary);
    if (file)
        file << StringPrintfC("%.8f %.8f %.8f\n", m_alpha, m_beta, m_radius);
}

void KaAffineConstraint::SetCircle(double alpha, double beta, double radius)
{
    m_alpha = alpha;
    m_beta = beta;
    m_radius = radius;
    m_valid = std::isfinite(alpha) && std::isfinite(beta) && std::isfinite(radius);
    WriteDbgLog(nullptr);
}
