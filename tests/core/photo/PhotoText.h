#pragma once
// Reads the photo records of a block text file, as a project file holds them under a keyword ("KaPhoto"
// for plain photos), into a photo list (KaPhotoList, KaOrthoPhotoList, KaVivaPanoList).

#include "core/objects/LinkHdl.h"
#include "core/photo/image/KaPhotoList.h"
#include "core/textio/KaReader.h"

#include "tests/core/textio/TextFile.h"

#include <cstdint>
#include <string>

template <class List>
class PhotoRecordsText : public LinkHdl {
public:
    explicit PhotoRecordsText(const char* keyword = KaPhoto::desc()) : m_keyword(keyword) {}

    // The number of errors the reader noted.
    int Read(const std::string& text)
    {
        const TextFile file(text);
        KaReader reader(file.WidePath());
        KaReaderObject keyword(m_keyword.c_str(), Link(this, &PhotoRecordsText::ReadPhoto));
        reader.RegisterObject(keyword);
        reader.DoProcess(true);
        return reader.GetReadErrorCount();
    }

    List photos;

private:
    std::int32_t ReadPhoto(void* reader)
    {
        photos.AddPhoto(static_cast<KaReaderObject*>(reader));
        return 1;
    }

    std::string m_keyword;
};

using PhotoText = PhotoRecordsText<KaPhotoList>;
