#include "drivers/common/CSystemInfo.h"
#include "drivers/common/CTestOsVersion.h"

#include <cstdio>
#include <cstring>

namespace {

std::string RegisterText(const std::array<uint32_t, 4>& regs, std::initializer_list<int> order)
{
    std::string text;
    for (int i : order) {
        char part[4];
        std::memcpy(part, &regs[i], 4);
        text.append(part, 4);
    }
    return text;
}

} // namespace

CSystemInfo::CSystemInfo()
    : m_processors(kaplat::SystemFacts::ProcessorCount()), m_memory(kaplat::SystemFacts::MemoryStatus())
{
    using kaplat::SystemFacts;
    const auto leaf0 = SystemFacts::Cpuid(0);
    if (leaf0) {
        m_highestLeaf = (*leaf0)[0];
        for (uint32_t leaf = 0; leaf <= m_highestLeaf; ++leaf)
            m_leaves.push_back(SystemFacts::Cpuid(leaf).value_or(std::array<uint32_t, 4>{}));
        m_vendor = RegisterText(*leaf0, {1, 3, 2});
        m_isIntel = m_vendor == "GenuineIntel";
        m_isAmd = m_vendor == "AuthenticAMD";
        if (m_highestLeaf >= 1) {
            m_features[0] = m_leaves[1][2];
            m_features[1] = m_leaves[1][3];
        }
        if (m_highestLeaf >= 7) {
            m_features[2] = m_leaves[7][1];
            m_features[3] = m_leaves[7][2];
        }
    }
    if (const auto extended = SystemFacts::Cpuid(0x80000000)) {
        m_highestExtendedLeaf = (*extended)[0];
        for (uint32_t leaf = 0x80000000; leaf >= 0x80000000 && leaf <= m_highestExtendedLeaf; ++leaf)
            m_extendedLeaves.push_back(SystemFacts::Cpuid(leaf).value_or(std::array<uint32_t, 4>{}));
        if (m_highestExtendedLeaf >= 0x80000001) {
            m_features[4] = m_extendedLeaves[1][2];
            m_features[5] = m_extendedLeaves[1][3];
        }
        if (m_highestExtendedLeaf >= 0x80000004) {
            for (int i = 2; i <= 4; ++i)
                m_brand += RegisterText(m_extendedLeaves[i], {0, 1, 2, 3});
        }
    }
}

std::string CSystemInfo::GetAsString() const
{
    char line[256];
    std::string text = "OS         : " + CTestOsVersion::GetAsString();
    std::snprintf(line, sizeof line, "\nRAM        : %.3f GB", TotalPhysRamGB());
    text += line;
    std::snprintf(line, sizeof line, "\nCPU Cores  : %d; %s", GetNbrProcessors(), m_vendor.c_str());
    text += line;
    text += "\nCPU Instr. : ";
    const std::pair<const char*, bool> features[] = {
        {"MMX", MMX()},         {"SSE", SSE()},           {"SSE2", SSE2()},         {"SSE3", SSE3()},
        {"SSSE3", SSSE3()},     {"SSE41", SSE41()},       {"SSE42", SSE42()},       {"SSE4a", SSE4a()},
        {"AVX", AVX()},         {"AVX2", AVX2()},         {"AVX512F", AVX512F()},   {"AVX512PF", AVX512PF()},
        {"AVX512ER", AVX512ER()}, {"AVX512CD", AVX512CD()}, {"_3DNOW", _3DNOW()}, {"_3DNOWEXT", _3DNOWEXT()},
        {"F16C", F16C()},       {"FMA", FMA()},
    };
    for (const auto& [name, supported] : features) {
        if (supported) {
            text += name;
            text += ' ';
        }
    }
    text += '\n';
    return text;
}
