#pragma once
// A record container whose item content is a function the test gives, for writing items in tests.

#include "core/container/CZipWrapper.h"

#include <functional>
#include <string>
#include <utility>

class RecordContainer : public CZipWrapper {
public:
    using Content = std::function<void(CZipWrapper&)>;

    RecordContainer() = default;
    RecordContainer(const std::wstring& path, bool write) : CZipWrapper(path, write) {}

    // Adds the item that content writes.
    bool Add(const std::wstring& itemName, Content content)
    {
        m_content = std::move(content);
        const bool added = SzAdd(itemName);
        m_content = nullptr;
        return added;
    }

    void SetThumbnail(const std::wstring& path) { m_thumbnailPath = path; }

protected:
    void WriteZipContent() override
    {
        if (m_content)
            m_content(*this);
    }

private:
    Content m_content;
};
