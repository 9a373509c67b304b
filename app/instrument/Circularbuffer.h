#pragma once
// The receive ring of a serial link: bytes in arrival order, counting the record terminator as they pass.

#include "core/objects/Link.h"

#include <cstdint>
#include <memory>
#include <mutex>

// Every operation takes the ring's own lock, so a thread that resets the ring never tears a drain running on
// another; the byte Link is called outside the lock.
//
// A full ring keeps whole records: it drops its oldest record to make room. A record longer than the ring is
// dropped whole, up to and including its terminator. Without a terminator the oldest byte goes.
class Circularbuffer {
public:
    Circularbuffer() = default;
    virtual ~Circularbuffer();
    Circularbuffer(const Circularbuffer&) = delete;
    Circularbuffer& operator=(const Circularbuffer&) = delete;

    // Allocates size bytes, clears the terminator and empties the ring.
    void Init(std::int32_t size);
    void Reset();

    // 0: no terminator.
    void SetTerminator(char terminator);
    char GetTerminator() const;
    std::int32_t GetSize() const;
    std::int32_t GetCount() const;
    std::int32_t GetTerminatorCount() const;

    // Called with every byte handed to PutChar (the argument is the byte value); an empty Link unbinds it.
    void SetByteLink(const Link& link);

    // Returns 1.
    std::int32_t PutChar(unsigned char byte);
    // Stops with 0 once the ring holds size - 1 bytes; the rest of the text is not stored. Else 1.
    std::int32_t PutString(const char* text);
    // The oldest byte (0 ... 255) taken from the ring, or -1 when it is empty.
    std::int32_t GetChar();
    // The oldest byte without taking it, or -1.
    std::int32_t PeekChar() const;
    // Takes at most size - 1 bytes, up to and including the first terminator byte, and appends a 0 byte.
    // Returns the number of bytes stored before the terminator (all of them when none came).
    std::int32_t GetCBuffString(char* buffer, std::int32_t size, char terminator);
    // Discards bytes until the next one is in set (a 0-terminated text) or is 0, or the ring is empty;
    // returns PeekChar then.
    std::int32_t SkipUntil(const char* set);

private:
    bool IsTerminator(unsigned char byte) const;
    void ResetLocked();
    void StoreLocked(unsigned char byte);
    std::int32_t TakeLocked();
    std::int32_t PeekLocked() const;
    // Makes room for one byte in a full ring; false when the incoming byte is to be dropped too.
    bool MakeRoomLocked(unsigned char incoming);

    mutable std::mutex m_lock;
    std::unique_ptr<unsigned char[]> m_storage;
    std::int32_t m_size = 0;
    std::int32_t m_count = 0;
    std::int32_t m_read = 0;
    std::int32_t m_write = 0;
    char m_terminator = 0;
    std::int32_t m_terminatorCount = 0;
    bool m_skipping = false; // inside a record that did not fit
    Link m_byteLink;
};
