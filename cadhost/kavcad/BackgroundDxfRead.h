#pragma once
// Reads a DXF drawing on a thread of its own, so that kavcad keeps answering signals while a large or slow
// file is read (see DxfReader::Read).

#include "cadhost/AcDbDatabase.h"

#include <memory>
#include <string>
#include <thread>

class BackgroundDxfRead {
public:
    // Starts reading path.
    explicit BackgroundDxfRead(std::string path);
    // Waits for the read to end.
    ~BackgroundDxfRead();
    BackgroundDxfRead(const BackgroundDxfRead&) = delete;
    BackgroundDxfRead& operator=(const BackgroundDxfRead&) = delete;

    // Readable once the read has ended; -1 when it could not be made (the read then ends before Take returns).
    int DoneFd() const { return m_done[0]; }
    // Waits for the read to end: the drawing, or null with error; warning says what a file cut short left out.
    std::unique_ptr<AcDbDatabase> Take(std::wstring& error, std::wstring& warning);

private:
    std::string m_path;
    int m_done[2] = {-1, -1};
    std::unique_ptr<AcDbDatabase> m_database;
    std::wstring m_error;
    std::wstring m_warning;
    std::thread m_thread;
};
