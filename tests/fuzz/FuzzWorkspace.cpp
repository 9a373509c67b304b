/*
 * On first use this points the registry variable into a temporary folder and answers message boxes
 * for the whole process; after that it writes inputs there as files whose paths the harnesses hand
 * to the readers.
 */
#include "tests/fuzz/FuzzWorkspace.h"

#include "platform/MessageBox.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

FuzzWorkspace& FuzzWorkspace::Get()
{
    static FuzzWorkspace workspace;
    return workspace;
}

FuzzWorkspace::FuzzWorkspace()
{
    ::setenv("KAVEMO_REGISTRY", Path("registry.reg").c_str(), 1);
    kaplat::MessageBox::SetHandler([](const std::string&, const std::string&, unsigned type) {
        const unsigned buttons = type & 0xF;
        return buttons == kaplat::MessageBox::YesNo || buttons == kaplat::MessageBox::YesNoCancel
                   ? kaplat::MessageBox::IdYes
                   : kaplat::MessageBox::IdOk;
    });
}

std::string FuzzWorkspace::Write(const std::string& name, const std::uint8_t* data, std::size_t size) const
{
    const std::string path = Path(name);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Catches a failed open or write as well, since the stream keeps its error state until this
    // check.
    if (!file.flush())
        throw std::runtime_error("cannot write the input " + path);
    return path;
}

void FuzzWorkspace::Remove(const std::string& name) const
{
    // File system errors land in ec and are dropped, so a missing name does no harm.
    std::error_code ec;
    std::filesystem::remove_all(Path(name), ec);
}
