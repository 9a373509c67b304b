// Harnesses of the block text reader in its three modes, and of the generic table file.

#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/FuzzWorkspace.h"

#include "core/geometry/KaPlaneList.h"
#include "core/objects/KaObject.h"
#include "core/points/KaLogItemList.h"
#include "core/textio/KaReadGenericTableFile.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaReaderObject.h"

#include <cstdint>
#include <string>

namespace {

// A record of every kind of keyword: typed values at each level, a nested block with typed values of its
// own and an object block read by the object's own reader. The reader goes on after errors, as the
// project file's does.
class TypedRecord : public LinkHdl {
public:
    void Register(KaReader& reader)
    {
        RegisterValues(reader);
        KaReaderObject record("RECORD", Link(this, &TypedRecord::ReadRecord));
        reader.RegisterObject(record);
    }

    std::int32_t ReadRecord(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        RegisterValues(*object);
        KaReaderObject inner("INNER", Link(this, &TypedRecord::ReadInner));
        KaReaderObject target("OBJECT", Link(this, &TypedRecord::ReadObject));
        object->RegisterObject(inner);
        object->RegisterObject(target);
        return object->DoProcess();
    }

    std::int32_t ReadInner(void* argument)
    {
        auto* object = static_cast<KaReaderObject*>(argument);
        RegisterValues(*object);
        return object->DoProcess();
    }

    std::int32_t ReadObject(void* argument) { return m_object.Read(static_cast<KaReaderObject*>(argument)); }

    std::int32_t GoOn(void*) { return 1; }

private:
    // Registers the typed keywords with owner (a reader or a registered keyword), which keeps copies.
    template <class Owner>
    void RegisterValues(Owner& owner)
    {
        KaReaderObject keywords[] = {
            {"COUNT", &m_count}, {"MASK", &m_mask},  {"ACTIVE", &m_active},
            {"HEIGHT", &m_height}, {"CODE", &m_code}, {"LABEL", &m_label},
        };
        for (KaReaderObject& keyword : keywords)
            owner.RegisterObject(keyword);
    }

    std::int32_t m_count = 0;
    std::uint32_t m_mask = 0;
    bool m_active = false;
    double m_height = 0.0;
    std::string m_code;
    std::wstring m_label;
    KaObject m_object;
};

// Takes every token it is handed by the type it has.
class TokenSink : public LinkHdl {
public:
    std::int32_t Take(void* argument)
    {
        KaParser& parser = static_cast<KaReaderObject*>(argument)->GetReader()->GetParser();
        const KaParserToken& token = parser.GetToken();
        switch (token.GetType()) {
        case KaTokInt:
            m_sum += parser.GetTokenInt();
            break;
        case KaTokFloat:
            m_sum += parser.GetTokenFloat();
            break;
        case KaTokString:
        case KaTokKeyword:
            m_text = token.GetString();
            break;
        default:
            break;
        }
        return 1;
    }

private:
    double m_sum = 0.0;
    std::string m_text;
};

} // namespace

KAVEMO_FUZZ_TARGET(block_typed)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("typed.txt", data, size);
    TypedRecord record;
    KaReader reader(workspace.WidePath("typed.txt"));
    reader.SetParserErrorHdl(Link(&record, &TypedRecord::GoOn));
    record.Register(reader);
    reader.DoProcess(true);
    return 0;
}

// The catch-all readers of the library: the plane file and the measurement log.
KAVEMO_FUZZ_TARGET(block_catchall)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("catchall.txt", data, size);
    KaPlaneList planes;
    planes.ReadFile(workspace.WidePath("catchall.txt"));
    KaLogItemList log;
    log.ReadFile(workspace.WidePath("catchall.txt"));
    return 0;
}

KAVEMO_FUZZ_TARGET(block_simple)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("simple.txt", data, size);
    TokenSink sink;
    KaReader reader(workspace.WidePath("simple.txt"));
    reader.SetSimpleMode(true);
    KaReaderObject first("first", Link(&sink, &TokenSink::Take));
    reader.RegisterObject(first);
    reader.DoProcess(true);
    return 0;
}

KAVEMO_FUZZ_TARGET(generic_table)
{
    const FuzzWorkspace& workspace = FuzzWorkspace::Get();
    workspace.Write("table.txt", data, size);
    const KaReadGenericTableFile table(workspace.WidePath("table.txt"));
    return 0;
}
