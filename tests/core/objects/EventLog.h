#pragma once
// Test support: one log that recording observers and test nodes write to, so that event sequences,
// hook calls and deletions can be checked in the order they happened.

#include "core/objects/KaListnode.h"
#include "core/objects/KaObserver.h"
#include "core/util/KaTextCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Log = std::vector<std::string>;

// The node's name when it has one, else its id; "-" for none.
inline std::string Label(const KaObject* object)
{
    if (!object)
        return "-";
    if (!object->GetName().empty())
        return wstring2string(object->GetName());
    return std::to_string(object->GetId());
}

// Writes "<prefix>added 7", "<prefix>removed -", ... for every event it hears, and checks that the event
// comes from the notifier it is attached to. Items are nodes of type T.
template <class T>
class Recorder : public KaObserver {
public:
    Recorder(Log& log, std::string prefix = "") : m_log(log), m_prefix(std::move(prefix)) {}

protected:
    void Notify(KaNotifyEvent* event) override
    {
        static const char* const names[] = {"type0 ", "changed ", "added ", "removed ", "destroyed "};
        const std::string name = event->type >= 0 && event->type <= 4 ? names[event->type] : "other ";
        EXPECT_EQ(event->notifier, GetNotifyParent());
        const T* item = static_cast<const T*>(event->item);
        m_log.push_back(m_prefix + name + Label(item));
    }

private:
    Log& m_log;
    std::string m_prefix;
};

// Plain list node that writes "deleted <label>" when a log is set and it is deleted.
class TestNode : public KaListnode {
public:
    static inline Log* deletions = nullptr;

    explicit TestNode(unsigned int id, const std::wstring& name = L"") : KaListnode(id, name) {}
    TestNode(const TestNode& other) = default;
    ~TestNode() override
    {
        if (deletions)
            deletions->push_back("deleted " + Label(this));
    }
};
