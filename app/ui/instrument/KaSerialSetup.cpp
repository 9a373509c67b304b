/*
 * Converts between device paths or line settings and the texts of the setup lists. PortEntry
 * shortens a path for display and PortPath makes a path of it again; ports are compared as paths,
 * so a short and a full name of one device match. Show and Apply carry the line settings from the
 * configuration to the lists and back.
 */
#include "app/ui/instrument/KaSerialSetup.h"

#include "app/ui/text/KaVemoStrings.h"

#include "core/util/KaNumberText.h"
#include "core/util/KaTextCodec.h"
#include "platform/SerialPort.h"

namespace {

const std::wstring kDevFolder = L"/dev/";

} // namespace

std::wstring KaSerialSetup::PortEntry(const std::wstring& path)
{
    // Just names directly below /dev are shortened. "/dev/pts/3" keeps its folders, because
    // PortPath recognises a path by its slash and would not know where a bare "3" belongs.
    if (path.starts_with(kDevFolder) && path.find(L'/', kDevFolder.size()) == std::wstring::npos)
        return path.substr(kDevFolder.size());
    return path;
}

std::wstring KaSerialSetup::PortPath(const std::wstring& entry)
{
    if (entry.find(L'/') != std::wstring::npos || entry.find(L'\\') != std::wstring::npos)
        return string2wstring(kaplat::SerialPort::DevicePath(wstring2string(entry)));
    // A changed name shows that the mapping knew it: "COM3" becomes /dev/ttyS2 and is returned.
    // "ttyUSB0" comes back as it was and gets the folder below.
    const std::string device = kaplat::SerialPort::DevicePath(wstring2string(entry));
    if (device != wstring2string(entry))
        return string2wstring(device); // "COMn"
    return kDevFolder + entry;
}

int KaSerialSetup::SelectedPort(const std::vector<std::wstring>& entries, const std::wstring& openPort)
{
    if (entries.empty())
        return -1;
    // Both sides are brought to path form, so the entry "ttyUSB0" matches the open port
    // "/dev/ttyUSB0".
    const std::wstring open = PortPath(openPort);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (PortPath(entries[i]) == open)
            return static_cast<int>(i);
    }
    return 0;
}

std::vector<std::wstring> KaSerialSetup::PortEntries(const std::vector<std::wstring>& enumerated,
                                                      const std::wstring& inUse)
{
    std::vector<std::wstring> entries;
    for (const std::wstring& path : enumerated)
        entries.push_back(PortEntry(path));
    if (inUse.empty())
        return entries;
    // Compares path texts without following links, so a by-id link to a listed port still gets an
    // entry of its own.
    const std::wstring used = PortPath(inUse);
    for (const std::wstring& entry : entries) {
        if (PortPath(entry) == used)
            return entries;
    }
    // Added at the end, so the enumerated ports keep their indices.
    entries.push_back(PortEntry(used));
    return entries;
}

std::vector<KaSerialSetup::Choice> KaSerialSetup::ParityChoices()
{
    // The name is what SetParityByName gets in Apply, so it must stay the same in every language;
    // the label is free to change.
    return {{L"none", KaVemoString(kStrParityNone)},
            {L"even", KaVemoString(kStrParityEven)},
            {L"odd", KaVemoString(kStrParityOdd)}};
}

std::vector<KaSerialSetup::Choice> KaSerialSetup::HandshakeChoices()
{
    return {{L"None", KaVemoString(kStrHandshakeNone)}, {L"Hardware", L"Hardware"}, {L"XOn XOff", L"XOn XOff"}};
}

std::vector<std::wstring> KaSerialSetup::BaudRates()
{
    std::vector<std::wstring> rates;
    // Taken from the configuration's own table, so the list offers no rate that Apply would turn
    // down.
    for (std::uint32_t rate : SerialConfig::BaudRates)
        rates.push_back(std::to_wstring(rate));
    return rates;
}

std::vector<std::wstring> KaSerialSetup::DataBits()
{
    return {L"7", L"8"};
}

std::vector<std::wstring> KaSerialSetup::StopBits()
{
    return {L"1", L"1.5", L"2"};
}

KaSerialSetup::Texts KaSerialSetup::Show(const SerialConfig& config)
{
    Texts texts;
    texts.baudRate = config.GetBaudRateText();
    texts.dataBits = config.GetByteSizeText();
    texts.parity = config.GetParityText();
    texts.stopBits = config.GetStopBitsText();
    texts.handshake = config.GetHandshakeText();
    return texts;
}

void KaSerialSetup::Apply(const Texts& texts, SerialConfig& config)
{
    // The port text is not read here, so the configuration gets no port from this call. The
    // settings are passed on one by one; a list without a selection does not hold back the others.
    config.SetBaudRate(static_cast<std::uint32_t>(KaAtoi(texts.baudRate.c_str())));
    config.SetStopBitsByName(texts.stopBits);
    config.SetByteSize(KaAtoi(texts.dataBits.c_str()));
    config.SetParityByName(texts.parity);
    config.SetHandshakeByName(texts.handshake);
}
