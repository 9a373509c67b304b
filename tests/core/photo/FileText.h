#pragma once
// Whole files as bytes, for tests of written and read text files.

#include <fstream>
#include <iterator>
#include <string>

inline std::string FileContent(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

inline void WriteFileContent(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}
