#pragma once
// Walks a byte block of known size field by field, little-endian; Byte is const for reading. The caller
// makes sure the block holds the fields.

#include "core/container/KaLittleEndian.h"

#include <array>
#include <cstddef>
#include <cstring>

template <class Byte>
class KaByteCursor {
public:
    explicit KaByteCursor(Byte* block) : m_at(block) {}

    template <KaRecordNumber T>
    void Put(T value)
    {
        const auto bytes = KaToLittleEndian(value);
        std::memcpy(m_at, bytes.data(), bytes.size());
        m_at += bytes.size();
    }
    template <KaRecordNumber T>
    T Get()
    {
        const T value = KaFromLittleEndian<T>(m_at);
        m_at += sizeof(T);
        return value;
    }
    template <class C, std::size_t N>
    void PutBytes(const std::array<C, N>& bytes)
    {
        std::memcpy(m_at, bytes.data(), N);
        m_at += N;
    }
    template <class C, std::size_t N>
    void GetBytes(std::array<C, N>& bytes)
    {
        std::memcpy(bytes.data(), m_at, N);
        m_at += N;
    }

private:
    Byte* m_at;
};
