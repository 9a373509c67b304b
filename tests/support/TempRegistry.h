#pragma once
// Points KAVEMO_REGISTRY at a file in a fresh temporary folder for the object's life, so that a test never
// touches the user's registry, and records the messages the registry shows meanwhile.

#include "platform/MessageBox.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScopedGlobal.h"
#include "tests/support/ScopedTempFolder.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kasotest {

class TempRegistry {
public:
    TempRegistry()
        : m_file(m_folder.Path("registry.reg"))
        , m_environment("KAVEMO_REGISTRY", m_file.c_str())
    {
    }

    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    const std::string& Folder() const { return m_folder.Path(); }
    const std::string& File() const { return m_file; }
    const std::vector<std::string>& Messages() const { return m_messages; }

    std::string FileText() const
    {
        std::ifstream in(m_file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void WriteFileText(const std::string& text) const
    {
        std::ofstream(m_file, std::ios::binary) << text;
    }

private:
    ScopedTempFolder m_folder;
    std::string m_file;
    ScopedEnvironment m_environment;
    std::vector<std::string> m_messages;
    testsupport::ScopedGlobal<kaplat::MessageBox::Handler> m_handler{
        &kaplat::MessageBox::SetHandler, [this](const std::string& text, const std::string&, unsigned) {
            m_messages.push_back(text);
            return int(kaplat::MessageBox::IdOk);
        }};
};

} // namespace kasotest
