#include "core/textio/KaDetectKasoFiles.h"

#include "core/textio/KaParser.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaPath.h"
#include "core/util/KaString.h"

namespace {

enum class Check { ExtensionOnly, Never, Keyword, Integer, BlockOpen, String };

// How a type whose extension matched is confirmed, in the order of eKasoFiletype.
constexpr Check kChecks[KaFileUnknown] = {
    Check::ExtensionOnly, Check::Keyword,       Check::Integer,       Check::Integer,       Check::Integer,
    Check::BlockOpen,     Check::Integer,       Check::Integer,       Check::Never,         Check::Never,
    Check::String,        Check::BlockOpen,     Check::Never,         Check::Keyword,       Check::ExtensionOnly,
    Check::ExtensionOnly, Check::Never,         Check::ExtensionOnly, Check::ExtensionOnly, Check::ExtensionOnly,
    Check::ExtensionOnly, Check::ExtensionOnly, Check::ExtensionOnly, Check::ExtensionOnly, Check::Never,
    Check::Never,         Check::ExtensionOnly, Check::Never,         Check::ExtensionOnly, Check::ExtensionOnly,
    Check::ExtensionOnly, Check::ExtensionOnly, Check::Never,         Check::Never,         Check::ExtensionOnly,
};

eKaTokentype FirstToken(Check check)
{
    switch (check) {
    case Check::Keyword:
        return KaTokKeyword;
    case Check::Integer:
        return KaTokInt;
    case Check::BlockOpen:
        return KaTokBlockOpen;
    case Check::String:
        return KaTokString;
    default:
        return KaTokEOF;
    }
}

eKasoFiletype TypeOfExtension(const std::wstring& fileName)
{
    std::wstring extension = KaGetExtension(fileName);
    StringToLower(&extension);
    if (extension.empty())
        return KaFileUnknown;
    for (int type = 0; type < KaFileUnknown; ++type) {
        std::wstring known = GetKaExtension(static_cast<eKasoFiletype>(type));
        StringToLower(&known);
        if (known == extension)
            return static_cast<eKasoFiletype>(type);
    }
    return KaFileUnknown;
}

} // namespace

KaDetectKasoFiles::KaDetectKasoFiles(const std::wstring& fileName)
{
    Detector(fileName);
}

KaDetectKasoFiles::KaDetectKasoFiles(const wchar_t* fileName)
{
    if (fileName)
        Detector(fileName);
}

KaDetectKasoFiles::~KaDetectKasoFiles() = default;

void KaDetectKasoFiles::Detector(const std::wstring& fileName)
{
    m_byExtension = TypeOfExtension(fileName);
    m_confirmed = KaFileUnknown;
    if (m_byExtension == KaFileUnknown)
        return;
    if (kChecks[m_byExtension] == Check::ExtensionOnly) {
        m_confirmed = m_byExtension;
        return;
    }
    std::fstream file(KaResolvePathNoCase(fileName), std::ios::in);
    m_confirmed = DetectFromContent(file, m_byExtension);
}

eKasoFiletype KaDetectKasoFiles::DetectFromContent(std::fstream& file, eKasoFiletype type)
{
    if (!file.good() || type < 0 || type >= KaFileUnknown)
        return KaFileUnknown;
    const eKaTokentype expected = FirstToken(kChecks[type]);
    if (expected == KaTokEOF)
        return KaFileUnknown;
    try {
        KaParser parser;
        parser.ParseForToken(file);
        return parser.GetToken().GetType() == expected ? type : KaFileUnknown;
    } catch (const KaParserStatus&) {
        return KaFileUnknown;
    }
}
