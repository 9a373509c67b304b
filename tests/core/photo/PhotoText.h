#pragma once
// Reads the photo records of a block text file, as a project file holds them under the keyword "KaPhoto".

#include "core/objects/LinkHdl.h"
#include "core/photo/KaPhotoList.h"
#include "core/textio/KaReader.h"

#include "tests/core/textio/TextFile.h"

#include <cstdint>
#include <string>

class PhotoText : public LinkHdl {
public:
    // The number of errors the reader noted.
    int Read(const std::string& text)
    {
        const TextFile file(text);
        KaReader reader(file.WidePath());
        KaReaderObject keyword(KaPhoto::desc(), Link(this, &PhotoText::ReadPhoto));
        reader.RegisterObject(keyword);
        reader.DoProcess(true);
        return reader.GetReadErrorCount();
    }

    KaPhotoList photos;

private:
    std::int32_t ReadPhoto(void* reader)
    {
        photos.AddPhoto(static_cast<KaReaderObject*>(reader));
        return 1;
    }
};
