#pragma once
// Points KAVEMO_REGISTRY at a file in a fresh temporary folder for the object's life, so that a test never
// touches the user's registry, and records the messages the registry shows meanwhile.

#include "platform/MessageBox.h"
#include "platform/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace kasotest {

class TempRegistry {
public:
    TempRegistry()
    {
        std::string pattern = kaplat::TempFolder::Path() + "kavemo-registry-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder for the registry");
        m_folder = pattern;
        m_file = m_folder + "/registry.reg";
        if (const char* old = std::getenv("KAVEMO_REGISTRY"))
            m_previous = old;
        m_hadPrevious = std::getenv("KAVEMO_REGISTRY") != nullptr;
        ::setenv("KAVEMO_REGISTRY", m_file.c_str(), 1);
        m_previousHandler = kaplat::MessageBox::SetHandler([this](const std::string& text, const std::string&, unsigned) {
            m_messages.push_back(text);
            return int(kaplat::MessageBox::IdOk);
        });
    }

    ~TempRegistry()
    {
        kaplat::MessageBox::SetHandler(m_previousHandler);
        if (m_hadPrevious)
            ::setenv("KAVEMO_REGISTRY", m_previous.c_str(), 1);
        else
            ::unsetenv("KAVEMO_REGISTRY");
        std::error_code ec;
        std::filesystem::remove_all(m_folder, ec);
    }

    TempRegistry(const TempRegistry&) = delete;
    TempRegistry& operator=(const TempRegistry&) = delete;

    const std::string& Folder() const { return m_folder; }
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
    std::string m_folder;
    std::string m_file;
    std::string m_previous;
    bool m_hadPrevious = false;
    kaplat::MessageBox::Handler m_previousHandler;
    std::vector<std::string> m_messages;
};

} // namespace kasotest
