#pragma once
// Processor, memory and operating-system summary, taken when the object is built; the processor's
// features come from CPUID.

#include "platform/SystemFacts.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Feature test, CPUID word (leaf 1 ECX, leaf 1 EDX, leaf 7 EBX, leaf 7 ECX, leaf 0x80000001 ECX and EDX),
// bit, and the vendor it requires.
#define KA_CPU_FEATURES(X)                                                                                     \
    X(SSE3, 0, 0, Any) X(PCLMULQDQ, 0, 1, Any) X(MONITOR, 0, 3, Any) X(SSSE3, 0, 9, Any) X(FMA, 0, 12, Any)    \
    X(CMPXCHG16B, 0, 13, Any) X(SSE41, 0, 19, Any) X(SSE42, 0, 20, Any) X(MOVBE, 0, 22, Any)                   \
    X(POPCNT, 0, 23, Any) X(AES, 0, 25, Any) X(XSAVE, 0, 26, Any) X(OSXSAVE, 0, 27, Any) X(AVX, 0, 28, Any)    \
    X(F16C, 0, 29, Any) X(RDRAND, 0, 30, Any)                                                                  \
    X(MSR, 1, 5, Any) X(CX8, 1, 8, Any) X(SEP, 1, 11, Any) X(CMOV, 1, 15, Any) X(CLFSH, 1, 19, Any)            \
    X(MMX, 1, 23, Any) X(FXSR, 1, 24, Any) X(SSE, 1, 25, Any) X(SSE2, 1, 26, Any)                              \
    X(FSGSBASE, 2, 0, Any) X(BMI1, 2, 3, Any) X(HLE, 2, 4, Intel) X(AVX2, 2, 5, Any) X(BMI2, 2, 8, Any)        \
    X(ERMS, 2, 9, Any) X(INVPCID, 2, 10, Any) X(RTM, 2, 11, Intel) X(AVX512F, 2, 16, Any)                      \
    X(RDSEED, 2, 18, Any) X(ADX, 2, 19, Any) X(AVX512PF, 2, 26, Any) X(AVX512ER, 2, 27, Any)                   \
    X(AVX512CD, 2, 28, Any) X(SHA, 2, 29, Any)                                                                 \
    X(PREFETCHWT1, 3, 0, Any)                                                                                  \
    X(LAHF, 4, 0, Any) X(LZCNT, 4, 5, Intel) X(ABM, 4, 5, Amd) X(SSE4a, 4, 6, Amd) X(XOP, 4, 11, Amd)          \
    X(TBM, 4, 21, Amd)                                                                                         \
    X(SYSCALL, 5, 11, Intel) X(MMXEXT, 5, 22, Amd) X(RDTSCP, 5, 27, Intel) X(_3DNOWEXT, 5, 30, Amd)            \
    X(_3DNOW, 5, 31, Amd)

class CSystemInfo {
public:
    CSystemInfo();
    virtual ~CSystemInfo() = default;

    void DbgPrintf() const {}
    int GetNbrProcessors() const { return m_processors; }
    double TotalPhysRam() const { return static_cast<double>(m_memory.totalPhysical); }
    double TotalPhysRamGB() const { return TotalPhysRam() / 1073741824.0; }
    const std::string& GetVendor() const { return m_vendor; }
    const std::string& GetBrand() const { return m_brand; }
    // Operating system, memory, processors and the main instruction-set extensions, one per line.
    std::string GetAsString() const;

#define KA_CPU_FEATURE_TEST(name, word, bit, vendor) \
    bool name() const { return Has(word, bit, vendor); }
    KA_CPU_FEATURES(KA_CPU_FEATURE_TEST)
#undef KA_CPU_FEATURE_TEST

private:
    enum Vendor { Any, Intel, Amd };
    bool Has(int word, int bit, Vendor vendor) const
    {
        return (vendor == Any || (vendor == Intel ? m_isIntel : m_isAmd)) && (m_features[word] >> bit & 1u);
    }

    int m_processors = 1;
    kaplat::SystemFacts::Memory m_memory;
    std::string m_vendor;
    std::string m_brand;
    bool m_isIntel = false;
    bool m_isAmd = false;
    uint32_t m_highestLeaf = 0;
    uint32_t m_highestExtendedLeaf = 0;
    std::array<uint32_t, 6> m_features{};
    std::vector<std::array<uint32_t, 4>> m_leaves;
    std::vector<std::array<uint32_t, 4>> m_extendedLeaves;
};
