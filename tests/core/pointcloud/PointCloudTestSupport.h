#pragma once
// Shared helpers of the point-cloud tests: the application log captured, files written into a
// temporary folder, LAS files built from points, and the LAS/LAZ test files.

#include "core/logging/KaApplicationLogger.h"
#include "core/logging/KaMasterLogger.h"
#include "core/pointcloud/KaScanPoint3d.h"
#include "tests/core/logging/LoggingTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The application log's texts while the object lives.
class CapturedLog {
public:
    CapturedLog() : m_logger(5)
    {
        m_master.SetFormat(L"$mesg");
        m_master.AddLogger(&m_logger);
        m_previous = KaApplicationLogger::GetMasterLogger();
        KaApplicationLogger::RegisterMasterLogger(&m_master);
    }
    ~CapturedLog() { KaApplicationLogger::RegisterMasterLogger(m_previous); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // All texts, one a line.
    std::wstring Text() const
    {
        std::wstring text;
        for (const LoggedCall& call : m_logger.calls)
            text += call.text + L"\n";
        return text;
    }
    const std::vector<LoggedCall>& Calls() const { return m_logger.calls; }

private:
    KaMasterLogger m_master;
    RecordingLogger m_logger;
    KaMasterLogger* m_previous = nullptr;
};

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian values appended to a byte string.
template <class T>
void Put(std::string& bytes, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));
}

template <class T>
void PutAt(std::string& bytes, std::size_t at, T value)
{
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// One point of a LAS file as its record holds it.
struct LasPoint {
    std::int32_t X = 0, Y = 0, Z = 0;
    std::uint16_t intensity = 0;
    std::uint16_t red = 0, green = 0, blue = 0;
};

// A LAS 1.2 or 1.4 file of the points in the given format; extra bytes fill each record after the format's
// own fields. A 1.4 file leaves the 32-bit count 0 and sets the 64-bit one.
struct LasFile {
    int minor = 2;
    int format = 3;
    std::uint16_t extraBytes = 0;
    // Bytes of the header beyond its version's size.
    std::uint16_t extraHeaderBytes = 0;
    double scale[3] = {0.01, 0.01, 0.01};
    double offset[3] = {1000, 2000, 300};
    std::vector<LasPoint> points;

    static std::uint16_t FormatSize(int format)
    {
        static const std::uint16_t sizes[] = {20, 28, 26, 34, 57, 63, 30, 36, 38, 59, 67};
        return sizes[format];
    }
    static std::size_t ColourAt(int format)
    {
        static const std::size_t at[] = {0, 0, 20, 28, 0, 28, 0, 30, 30, 0, 30};
        return at[format];
    }
    std::uint16_t RecordLength() const { return static_cast<std::uint16_t>(FormatSize(format) + extraBytes); }
    std::uint16_t HeaderSize() const { return static_cast<std::uint16_t>((minor >= 4 ? 375 : 227) + extraHeaderBytes); }

    std::string Bytes() const
    {
        std::string bytes(HeaderSize(), '\0');
        std::memcpy(bytes.data(), "LASF", 4);
        bytes[24] = 1;
        bytes[25] = static_cast<char>(minor);
        PutAt<std::uint16_t>(bytes, 94, HeaderSize());
        PutAt<std::uint32_t>(bytes, 96, HeaderSize());
        bytes[104] = static_cast<char>(format);
        PutAt<std::uint16_t>(bytes, 105, RecordLength());
        if (minor >= 4)
            PutAt<std::uint64_t>(bytes, 247, points.size());
        else
            PutAt<std::uint32_t>(bytes, 107, static_cast<std::uint32_t>(points.size()));
        for (int i = 0; i < 3; ++i) {
            PutAt<double>(bytes, 131 + 8 * i, scale[i]);
            PutAt<double>(bytes, 155 + 8 * i, offset[i]);
        }
        for (const LasPoint& p : points) {
            std::string record(RecordLength(), '\x5A');
            PutAt(record, 0, p.X);
            PutAt(record, 4, p.Y);
            PutAt(record, 8, p.Z);
            PutAt(record, 12, p.intensity);
            if (const std::size_t at = ColourAt(format)) {
                PutAt(record, at, p.red);
                PutAt(record, at + 2, p.green);
                PutAt(record, at + 4, p.blue);
            }
            bytes += record;
        }
        return bytes;
    }
};

// The LAS/LAZ test files of tests/data/pointclouds.
inline std::string DataPath(const char* name)
{
    return std::string(KASO_POINTCLOUD_DATA) + "/" + name;
}

inline std::wstring DataFile(const char* name)
{
    return std::filesystem::path(DataPath(name)).wstring();
}

// Scan points compare by everything the files store.
inline void ExpectSamePoint(const KaScanPoint3d& a, const KaScanPoint3d& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.GetColorWord(), b.GetColorWord());
}
