#pragma once
// One keyword of the block text reader and where its value goes: a member of the reading class or a
// Link that reads the value itself.

#include "core/KasoExport.h"
#include "core/objects/KaListnode.h"
#include "core/objects/Link.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

class KaReader;
class KaStreamParser;

// What KeywordFound does with the value.
enum : std::int32_t {
    KaReadLinkPair = 0,   // calls the first of two Links
    KaReadInt = 1,        // int, unsigned int or bool
    KaReadDouble = 3,
    KaReadLink = 4,       // calls the Link
    KaReadString = 5,     // 8-bit string
    KaReadWideString = 6, // UTF-8 string into a wide string
};

class KASO_API KaReaderObject : public KaListnode {
public:
    static constexpr std::size_t KeywordSize = 30;
    // Keyword of the catch-all object, which receives every token not introduced by a keyword.
    static constexpr const char* NotDefined = "_NOT_DEFINED";

    KaReaderObject() = default;
    KaReaderObject(const KaReaderObject& other) : KaListnode(other) { *this = other; }
    // Catch-all object.
    explicit KaReaderObject(const Link& link) : KaReaderObject(NotDefined, nullptr, KaReadLink) { m_link = link; }
    // The second Link is called with the registered object when it is destroyed.
    KaReaderObject(const char* keyword, const Link& link, const Link& destroyed)
        : KaReaderObject(keyword, nullptr, KaReadLinkPair)
    {
        m_link = link;
        m_destroyed = destroyed;
    }
    KaReaderObject(const char* keyword, const Link& link) : KaReaderObject(keyword, nullptr, KaReadLink)
    {
        m_link = link;
    }
    KaReaderObject(const char* keyword, std::int32_t* target) : KaReaderObject(keyword, target, KaReadInt) {}
    KaReaderObject(const char* keyword, std::uint32_t* target) : KaReaderObject(keyword, target, KaReadInt) {}
    KaReaderObject(const char* keyword, bool* target) : KaReaderObject(keyword, target, KaReadInt) { m_isBool = true; }
    KaReaderObject(const char* keyword, double* target) : KaReaderObject(keyword, target, KaReadDouble) {}
    KaReaderObject(const char* keyword, std::string* target) : KaReaderObject(keyword, target, KaReadString) {}
    KaReaderObject(const char* keyword, std::wstring* target) : KaReaderObject(keyword, target, KaReadWideString) {}
    KaReaderObject& operator=(const KaReaderObject& other)
    {
        if (this != &other) {
            KaListnode::operator=(other);
            m_reader = other.m_reader;
            std::memcpy(m_keyword, other.m_keyword, KeywordSize);
            m_target = other.m_target;
            m_type = other.m_type;
            m_isBool = other.m_isBool;
            m_link = other.m_link;
            m_destroyed = other.m_destroyed;
        }
        return *this;
    }
    ~KaReaderObject() override
    {
        if (m_reader)
            Unregister();
    }

    // Reads the records of the block just opened with the keywords registered for it, starting with the
    // current token and ending at the closing brace. 0 when this object is not registered.
    int DoProcess();
    // Registers at the current nesting level of the owning reader; null when this object is not registered.
    KaReaderObject* RegisterObject(KaReaderObject& object);
    KaStreamParser GetStreamParser();
    KaReader* GetReader() const { return m_reader; }

    int IsKeyword(const char* keyword) const;
    const char* GetKeyword() const { return m_keyword; }
    std::int32_t GetType() const { return m_type; }

protected:
    friend class KaReader;
    friend class KaReaderInstance;

    // Takes the value from the current token; throws the parser status when it has the wrong type. Inline,
    // defined where the reader's walk calls it.
    inline int KeywordFound();

private:
    KaReaderObject(const char* keyword, void* target, std::int32_t type) : m_target(target), m_type(type)
    {
        // The rest of m_keyword stays zero. The length of a literal is known where this is inlined.
        if (keyword)
            std::memcpy(m_keyword, keyword, std::min(std::strlen(keyword), KeywordSize - 1));
    }
    // Ends the registration: a registered object calls its destruction Link, once.
    void Unregister();

    KaReader* m_reader = nullptr;
    char m_keyword[KeywordSize] = {};
    void* m_target = nullptr;
    std::int32_t m_type = KaReadLinkPair;
    bool m_isBool = false;
    Link m_link;
    Link m_destroyed;
};
