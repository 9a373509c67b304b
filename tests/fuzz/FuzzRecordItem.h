#pragma once
// A container that serves the given bytes as the item just unpacked, the way UnzipItem leaves a checked
// item for the records' readers, without an archive around them.

#include "core/container/CZipWrapper.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

class FuzzRecordItem : public CZipWrapper {
public:
    FuzzRecordItem(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) { Rewind(); }

    // Serves the bytes again from their start.
    void Rewind()
    {
        m_write = false;
        // The container frees its buffer with std::free.
        m_buffer.reset(static_cast<unsigned char*>(std::malloc(m_size == 0 ? 1 : m_size)));
        if (!m_buffer)
            throw std::bad_alloc();
        if (m_size > 0)
            std::memcpy(m_buffer.get(), m_data, m_size);
        m_length = static_cast<std::uint32_t>(m_size);
        m_position = 0;
    }

protected:
    void WriteZipContent() override {}

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
};
