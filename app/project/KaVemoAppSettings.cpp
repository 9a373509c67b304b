/*
 * Moves a settings record between its fields and the registry by walking one table, kEntries,
 * whose rows pair a registry name with a pointer to a member. Load and Save visit the type of that
 * pointer to pick the matching helper, so a further value of a known type needs only a row. Load
 * ends by keeping a snapshot of the fields in m_stored and marks in m_unread, by table index, the
 * values it could not take. Save compares the fields with the snapshot to decide what to write,
 * and builds the next snapshot from what was really written.
 */
#include "app/project/KaVemoAppSettings.h"

#include "app/project/DcbRecord.h"
#include "core/container/KaLittleEndian.h"
#include "core/logging/KaApplicationLogger.h"
#include "drivers/common/CRegistry.h"
#include "platform/SerialTermios.h"

#include <array>
#include <cmath>
#include <optional>
#include <variant>

namespace {

// Codes run from 0 to 7, so this is the first value refused.
constexpr std::uint32_t kPointCodes = 8;

// Each Load... is true when the registry held a value that the field took.
bool LoadText(const CRegistry& reg, const wchar_t* name, std::wstring& field)
{
    return reg.LoadKey(KaVemoAppSettings::RegistryKey, name, field) != 0;
}

bool SaveText(const CRegistry& reg, const wchar_t* name, const std::wstring& field)
{
    return reg.SaveKey(KaVemoAppSettings::RegistryKey, name, field.c_str()) != 0;
}

// The field is set even when the read fails, so a missing flag replaces the default: autoSave
// starts as true but is false after a Load that finds no AutoSave value.
bool LoadFlag(const CRegistry& reg, const wchar_t* name, bool& field)
{
    std::uint32_t value = 0;
    const bool read = reg.LoadKey(KaVemoAppSettings::RegistryKey, name, value) != 0;
    field = value != 0;
    return read;
}

bool SaveNumber(const CRegistry& reg, const wchar_t* name, std::uint32_t value)
{
    return reg.SaveKey(KaVemoAppSettings::RegistryKey, name, value) != 0;
}

// Reads into a local first, so a refused number leaves the field untouched: a stored PointCode of
// 8 fails IsPointCode and the old code stays. A null accept takes every number.
bool LoadNumber(const CRegistry& reg, const wchar_t* name, std::uint32_t& field, bool (*accept)(std::uint32_t))
{
    std::uint32_t value = 0;
    if (!reg.LoadKey(KaVemoAppSettings::RegistryKey, name, value) || (accept && !accept(value)))
        return false;
    field = value;
    return true;
}

// N travels with the buffer, which ties the stored size to the type being decoded. The empty
// optional keeps a failed read apart from a value made of zeros.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> LoadBytes(const CRegistry& reg, const wchar_t* name)
{
    std::array<std::uint8_t, N> bytes{};
    if (!reg.LoadKey(KaVemoAppSettings::RegistryKey, name, bytes.data(), N))
        return std::nullopt;
    return bytes;
}

bool SaveBytes(const CRegistry& reg, const wchar_t* name, const std::uint8_t* data, std::size_t size)
{
    return reg.SaveKey(KaVemoAppSettings::RegistryKey, name, data, static_cast<std::uint32_t>(size)) != 0;
}

bool LoadDouble(const CRegistry& reg, const wchar_t* name, double& field)
{
    const auto bytes = LoadBytes<sizeof(double)>(reg, name);
    if (!bytes)
        return false;
    // Eight bytes of the right size can still decode to a NaN or an infinity, hence the test after
    // decoding. A NaN would also never equal itself in SameField and so would look changed at each
    // save.
    const double value = KaFromLittleEndian<double>(bytes->data());
    if (!std::isfinite(value))
        return false;
    field = value;
    return true;
}

bool SaveDouble(const CRegistry& reg, const wchar_t* name, double field)
{
    // Fixes the byte order in the registry whatever the host's is; LoadDouble decodes the same
    // order.
    const auto bytes = KaToLittleEndian(field);
    return SaveBytes(reg, name, bytes.data(), bytes.size());
}

// A configuration the serial port can take.
bool IsApplicable(const kaplat::Dcb& dcb)
{
    // The conversion serves only as a test: t is thrown away and a result of 0 means that it
    // worked.
    termios2 t{};
    return kaplat::SerialTermios::ToTermios(dcb, t) == 0;
}

bool LoadSerialConfig(const CRegistry& reg, const wchar_t* name, SerialConfig& field)
{
    const auto bytes = LoadBytes<kaplat::Dcb::Size>(reg, name);
    if (!bytes)
        return false;
    const auto dcb = DcbRecord::FromBytes(*bytes);
    // The optional must be tested before it is dereferenced, and both tests come before SetDCB so
    // that a refused record leaves the field's configuration as it was.
    if (!dcb || !IsApplicable(*dcb))
        return false;
    field.SetDCB(*dcb);
    return true;
}

bool SaveSerialConfig(const CRegistry& reg, const wchar_t* name, const SerialConfig& field)
{
    const DcbRecord::Bytes bytes = DcbRecord::ToBytes(field.GetDCB());
    return SaveBytes(reg, name, bytes.data(), bytes.size());
}

bool IsPointCode(std::uint32_t value) { return value < kPointCodes; }
// There is no upper limit; only 0 is refused.
bool IsInterval(std::uint32_t value) { return value > 0; }

using S = KaVemoAppSettings;

// A registry value, the field it holds and, for a number, the values the field takes (all without a test).
struct Entry {
    const wchar_t* name;
    // The alternative held here selects the helper in Load and Save, so the member's type alone
    // fixes the registry format.
    std::variant<std::wstring S::*, bool S::*, std::uint32_t S::*, double S::*, SerialConfig S::*> field;
    // Consulted by Load alone, and only for std::uint32_t fields; Save writes the number as it
    // stands.
    bool (*accept)(std::uint32_t) = nullptr;
};

// In the order in which they are read and written.
const Entry kEntries[] = {
    {L"VemoDriver", &S::driverPath},
    {L"AutoLoadProject", &S::autoLoadProject},
    {L"LastProject", &S::lastProject},
    {L"ComPort", &S::portName},
    {L"ComConfig", &S::serialConfig},
    {L"DDEPartner", &S::ddePartner},
    {L"AlwaysOnTop", &S::alwaysOnTop},
    {L"PointCode", &S::pointCode, IsPointCode},
    {L"PointId", &S::pointId},
    {L"ManualId", &S::manualId},
    {L"OffsetX", &S::offsetX},
    {L"OffsetY", &S::offsetY},
    {L"OffsetZ", &S::offsetZ},
    {L"MaxErrorProj", &S::maxErrorProj},
    {L"WriteLogfile", &S::writeLogFile},
    {L"FilenameLogfile", &S::logFileName},
    {L"AutoSave", &S::autoSave},
    {L"AutoSaveIntervall", &S::autoSaveInterval, IsInterval},
    {L"Laser", &S::laser},
    {L"StartDisto", &S::startDisto},
};

// Joins several lambdas into one visitor by inheriting their call operators, and overload
// resolution then picks one by the pointer type. The visitors in Load and Save have no generic
// lambda, so a new alternative in Entry does not compile until both handle it.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
// clang 14 deduces no aggregate's arguments by itself.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// The field holds the same value in both records.
bool SameField(const S& a, const S& b, const Entry& entry)
{
    // The exact SerialConfig overload wins over the generic one. It compares the bytes that would
    // be stored, so a difference that never reaches the registry does not count as a change.
    // Doubles compare exactly, without a tolerance.
    return std::visit(Overloaded{
                          [&](SerialConfig S::*field) {
                              return DcbRecord::ToBytes((a.*field).GetDCB()) == DcbRecord::ToBytes((b.*field).GetDCB());
                          },
                          [&](auto field) { return a.*field == b.*field; },
                      },
                      entry.field);
}

void CopyField(S& to, const S& from, const Entry& entry)
{
    std::visit([&](auto field) { to.*field = from.*field; }, entry.field);
}

} // namespace

KaVemoAppSettings::KaVemoAppSettings() = default;

int KaVemoAppSettings::Load()
{
    const CRegistry reg(HKEY_CURRENT_USER);
    // Sized to the table because an index here must mean the same row as in kEntries.
    m_unread.assign(std::size(kEntries), false);
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        const Entry& entry = kEntries[i];
        const wchar_t* name = entry.name;
        m_unread[i] = !std::visit(Overloaded{
                       [&](std::wstring S::*field) { return LoadText(reg, name, this->*field); },
                       [&](bool S::*field) { return LoadFlag(reg, name, this->*field); },
                       [&](std::uint32_t S::*field) { return LoadNumber(reg, name, this->*field, entry.accept); },
                       [&](double S::*field) { return LoadDouble(reg, name, this->*field); },
                       [&](SerialConfig S::*field) { return LoadSerialConfig(reg, name, this->*field); },
                   },
                   entry.field);
    }
    // Taken after the loop, so it also holds the old or default values of fields that could not be
    // read. m_unread is what tells those from values really found.
    auto stored = std::make_shared<KaVemoAppSettings>(*this);
    // The copy brought along the pointer to the previous snapshot; dropping it keeps snapshots
    // from forming a chain that grows with each Load.
    stored->m_stored.reset();
    m_stored = std::move(stored);
    return 0;
}

// Const only towards the settings: m_stored and m_unread are mutable and change here, so calls on
// one record must not overlap.
int KaVemoAppSettings::Save() const
{
    const CRegistry reg(HKEY_CURRENT_USER);
    int failed = 0;
    // Starts from the last snapshot, not from the current fields, so that a failed write stays
    // visible as a difference. If portName goes from COM1 to COM3 and the write fails, the
    // snapshot keeps COM1 and the next Save tries again.
    auto stored = std::make_shared<KaVemoAppSettings>(m_stored ? *m_stored : *this);
    for (std::size_t i = 0; i < std::size(kEntries); ++i) {
        const Entry& entry = kEntries[i];
        if (m_stored && SameField(*this, *m_stored, entry)) {
            // Unchanged here: written only when the registry lacked it at Load and still does.
            CRegVal now;
            // The flag is tested first, which spares a registry read for each unchanged value that
            // Load did find. The content of now is not used, only whether the read succeeded.
            if (!m_unread[i] || reg.LoadKey(RegistryKey, entry.name, now))
                continue;
        }
        const wchar_t* name = entry.name;
        const bool saved = std::visit(
            Overloaded{
                [&](std::wstring S::*field) { return SaveText(reg, name, this->*field); },
                [&](bool S::*field) { return SaveNumber(reg, name, this->*field ? 1 : 0); },
                [&](std::uint32_t S::*field) { return SaveNumber(reg, name, this->*field); },
                [&](double S::*field) { return SaveDouble(reg, name, this->*field); },
                [&](SerialConfig S::*field) { return SaveSerialConfig(reg, name, this->*field); },
            },
            entry.field);
        if (saved) {
            CopyField(*stored, *this, entry);
            if (m_stored)
                m_unread[i] = false;
        } else {
            // One failure does not end the loop, so the remaining values still get their chance.
            KaApplicationLogger::Log(2, L"Einstellung \"%ls\" konnte nicht gespeichert werden.", name);
            ++failed;
        }
    }
    stored->m_stored.reset();
    // A record never loaded does not know what the registry holds for the values that failed.
    if (m_stored || failed == 0)
        m_stored = std::move(stored);
    return failed;
}
