#pragma once
// Fixture of binary record tests: writes one item into an archive in a fresh folder, then opens the
// archive for reading that item.

#include "tests/support/ScopedTempFolder.h"
#include "tests/support/RecordContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

class RecordItemTest : public ::testing::Test {
protected:
    std::wstring Archive() const { return folder.WidePath("records.zip"); }

    // The item "Item" with what content writes; reader then stands at its start.
    void WriteItem(RecordContainer::Content content)
    {
        reader.SzClose();
        {
            RecordContainer zip(Archive(), true);
            ASSERT_TRUE(zip.Add(L"Item", std::move(content)));
        }
        ASSERT_TRUE(reader.SzOpen(Archive(), false));
        ASSERT_NE(reader.UnzipItem(L"Item"), nullptr);
    }

    // The item holding bytes, or only their first size bytes; reader then stands at its start.
    void WriteBytes(const std::string& bytes, std::size_t size = std::string::npos)
    {
        const std::size_t count = std::min(size, bytes.size());
        WriteItem([&](CZipWrapper& z) { z.AddZipData(bytes.data(), static_cast<unsigned int>(count)); });
    }

    // The bytes of the item from the reader's position to its end, which the reader then stands at.
    std::string RestOfItem()
    {
        std::string bytes(reader.ReadBytesLeft(), '\0');
        reader.Read(bytes.data(), static_cast<unsigned int>(bytes.size()));
        return bytes;
    }

    ScopedTempFolder folder;
    RecordContainer reader;
};
