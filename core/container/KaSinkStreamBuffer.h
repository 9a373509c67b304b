#pragma once
// Stream buffer of an output stream: collects what the stream writes in a block of memory and hands each full
// block, and what is there at a flush, to a sink in one piece.

#include "core/KasoExport.h"

#include <cstddef>
#include <functional>
#include <streambuf>
#include <vector>

class KASO_API KaSinkStreamBuffer : public std::streambuf {
public:
    // Takes size bytes; false when they could not be taken, which fails the stream.
    using Sink = std::function<bool(const char* data, std::size_t size)>;

    explicit KaSinkStreamBuffer(Sink sink, std::size_t blockSize = std::size_t{1} << 16);
    KaSinkStreamBuffer(const KaSinkStreamBuffer&) = delete;
    KaSinkStreamBuffer& operator=(const KaSinkStreamBuffer&) = delete;

protected:
    int_type overflow(int_type c) override;
    // Hands what is collected to the sink; the sink decides whether that reaches the disk.
    int sync() override;

private:
    bool Drain();

    Sink m_sink;
    std::vector<char> m_data;
};
