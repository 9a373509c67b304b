/*
 * Turns the registry tree into the text of a .reg export and back. Writing walks the tree depth
 * first and gives a value a readable form only where that form keeps its exact bytes, and hex
 * otherwise. Reading settles the encoding first; then a Reader goes over the lines once, carrying
 * the key of the last key line, to which the value lines below it are added. Its line readers
 * leave their message in m_problem, and Run decides whether that ends the reading or, when
 * salvaging, only passes over the line.
 */
#include "RegistryText.h"
#include "Registry.h"
#include "Utf16Text.h"

#include <charconv>
#include <cstdio>

namespace kaplat::detail {
namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kRoot = "HKEY_CURRENT_USER";
// AppendHex breaks the line after this many bytes; the reader takes lines of other lengths too.
constexpr std::size_t kHexBytesPerLine = 25;

// Strips blanks and tabs only. A '\r' stays, so callers that may meet one remove it themselves.
// The result points into s.
std::string_view Trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && SameNameNoCase(s.substr(0, prefix.size()), prefix);
}

// Escapes just the backslash and the quote, the two escapes ReadQuoted knows: a\b becomes "a\\b".
// A line break would go out as it is and split the line, so a value's text goes through PlainText
// first.
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// The text of a REG_SZ value when the quoted form gives back exactly its bytes.
std::optional<std::string> PlainText(const std::vector<uint8_t>& data)
{
    const std::size_t n = data.size();
    // The quoted form implies the terminating zero unit, so data without one, or of odd length,
    // has to go out as hex to come back unchanged. 41 00 00 00 gives A; 00 00 gives the empty
    // text; no bytes at all gives nothing.
    if (n < 2 || n % 2 != 0 || data[n - 1] != 0 || data[n - 2] != 0)
        return std::nullopt;
    auto text = Utf16LeToUtf8(data.data(), n - 2);
    if (!text)
        return std::nullopt;
    // Control characters would break the line structure or be lost to the eye. This also turns
    // away zero units inside the text.
    for (char c : *text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return std::nullopt;
    }
    return text;
}

void AppendHex(std::string& out, const std::vector<uint8_t>& data)
{
    constexpr std::string_view kDigits = "0123456789abcdef";
    // Two digits and a comma for each byte, and four characters (backslash, line break, two
    // blanks) for each continuation. 26 bytes reserve 82 and use 81.
    out.reserve(out.size() + 3 * data.size() + 4 * (data.size() / kHexBytesPerLine));
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (i > 0) {
            // The comma goes before the backslash, so that the list is still separated once the
            // reader has joined the lines.
            out += ',';
            if (i % kHexBytesPerLine == 0)
                out += "\\\n  ";
        }
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0x0F];
    }
}

// A value whose data does not fit the short form of its type falls through to hex with the type
// number: an Sz without its terminating zero becomes hex(1):, a Dword of three bytes hex(4):. So
// odd data survives being written and read.
void AppendValue(std::string& out, const RegistryEntry& value)
{
    out += value.name.empty() ? std::string("@") : Quoted(value.name);
    out += '=';
    if (value.type == Registry::Sz) {
        if (auto text = PlainText(value.data)) {
            out += Quoted(*text);
            out += '\n';
            return;
        }
    }
    char head[32];
    if (value.type == Registry::Dword && value.data.size() == 4) {
        // The data is little-endian: 78 56 34 12 is written as dword:12345678. The top byte is
        // widened to unsigned before the shift, since 0x80 and above would reach the sign bit of
        // an int.
        const uint32_t n = value.data[0] | value.data[1] << 8 | value.data[2] << 16 | uint32_t(value.data[3]) << 24;
        std::snprintf(head, sizeof head, "dword:%08x\n", n);
        out += head;
        return;
    }
    if (value.type == Registry::Binary)
        std::snprintf(head, sizeof head, "hex:");
    else
        std::snprintf(head, sizeof head, "hex(%x):", value.type);
    out += head;
    AppendHex(out, value.data);
    out += '\n';
}

void AppendKey(std::string& out, const RegistryKey& key, const std::string& path, bool isRoot)
{
    // A root without values needs no line of its own. Any other key gets one even when it is
    // empty, or it would be gone after the next reading.
    if (!isRoot || !key.Values().empty()) {
        out += "\n[" + path + "]\n";
        for (const auto& value : key.Values())
            AppendValue(out, value);
    }
    for (const auto& [name, sub] : key.SubKeys())
        AppendKey(out, *sub, path + "\\" + sub->Name(), false);
}

// Reads lines and reports errors with their line number.
class Reader {
public:
    // salvage: a line that cannot be read is passed over (and the values of a key line that cannot be read with
    // it) and reading goes on; Run then tells the first problem.
    Reader(std::string_view text, RegistryKey& root, bool salvage = false)
        : m_text(text), m_root(root), m_salvage(salvage)
    {
    }

    // Returns true only when no problem was met. After salvaging, false therefore still comes with
    // a tree that holds whatever could be read.
    bool Run(std::string& error)
    {
        if (!ReadHeader() && !Fail(error, "die erste Zeile ist nicht \"" + std::string(kHeader) + "\""))
            return false;
        RegistryKey* key = nullptr;
        bool badKey = false; // the values that follow belong to a key line that could not be read
        std::string_view line;
        while (NextLine(line)) {
            line = Trimmed(line);
            if (line.empty() || line.front() == ';')
                continue;
            if (line.front() == '[') {
                key = ReadKeyLine(line);
                // Remembers that this key line was already reported, so that its values are
                // skipped silently and not taken for values before the first key, nor added to the
                // key above.
                badKey = key == nullptr;
                if (badKey && !Fail(error, m_problem))
                    return false;
            } else if (!key) {
                if (!badKey && !Fail(error, "ein Wert vor dem ersten Schlüssel"))
                    return false;
            } else if (!ReadValueLine(line, *key) && !Fail(error, m_problem)) {
                return false;
            }
            // ReadValueLine takes a non-empty m_problem to mean that ReadQuoted has already given
            // the reason, so each line has to start without one.
            m_problem.clear();
        }
        return error.empty();
    }

private:
    bool NextLine(std::string_view& line)
    {
        if (m_pos >= m_text.size())
            return false;
        auto end = m_text.find('\n', m_pos);
        if (end == std::string_view::npos)
            end = m_text.size();
        line = m_text.substr(m_pos, end - m_pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // May end up one past the end of the text when the last line has no line break; the check
        // at the top allows for that.
        m_pos = end + 1;
        ++m_line;
        return true;
    }

    // Blank lines may come before the header, but comments may not, and the case has to match. The
    // line is used up even when it is wrong.
    bool ReadHeader()
    {
        std::string_view line;
        while (NextLine(line)) {
            line = Trimmed(line);
            if (!line.empty())
                return line == kHeader;
        }
        return false;
    }

    // Tells the problem (the first one when salvaging); true when reading goes on.
    bool Fail(std::string& error, const std::string& what) const
    {
        // m_line is the last line taken, so a problem in continued hex data is reported at the
        // last of its lines.
        if (error.empty())
            error = "Zeile " + std::to_string(m_line) + ": " + what;
        return m_salvage;
    }

    RegistryKey* ReadKeyLine(std::string_view line)
    {
        if (line.size() < 2 || line.back() != ']') {
            m_problem = "eine Schlüsselzeile ohne schließende Klammer";
            return nullptr;
        }
        // The size check above keeps this length from wrapping around. A line of the form
        // [-HKEY_CURRENT_USER\A], which deletes a key in .reg files, keeps its '-' here and is
        // refused as lying outside the root.
        std::string_view inner = line.substr(1, line.size() - 2);
        const auto slash = inner.find('\\');
        const std::string_view root = inner.substr(0, slash);
        if (!SameNameNoCase(root, kRoot)) {
            m_problem = "ein Schlüssel außerhalb von " + std::string(kRoot);
            return nullptr;
        }
        const auto parts = SplitKeyPath(slash == std::string_view::npos ? std::string_view{} : inner.substr(slash));
        // All names are checked before Create runs, so a bad one further down leaves no half-made
        // path in the tree.
        for (const auto& part : parts) {
            if (!IsStorableName(part, true)) {
                m_problem = "ein Schlüsselname mit Steuerzeichen";
                return nullptr;
            }
        }
        return &m_root.Create(parts);
    }

    // Reads a quoted text at s (which starts with '"') and moves s past it.
    bool ReadQuoted(std::string_view& s, std::string& out)
    {
        out.clear();
        for (std::size_t i = 1; i < s.size(); ++i) {
            char c = s[i];
            if (c == '"') {
                s.remove_prefix(i + 1);
                return true;
            }
            if (c == '\\') {
                // Another character after a backslash, or the end of the line, counts as an error
                // instead of being taken literally. s is moved only on success.
                if (++i >= s.size() || (s[i] != '\\' && s[i] != '"'))
                    break;
                c = s[i];
            }
            out += c;
        }
        m_problem = "ein Text in Anführungszeichen, der nicht geschlossen ist oder ein unbekanntes Escape enthält";
        return false;
    }

    // The key is changed only at the very end, so a line that fails leaves it as it was. The line
    // must not be empty, which Run sees to.
    bool ReadValueLine(std::string_view line, RegistryKey& key)
    {
        std::string name;
        if (line.front() == '@') {
            line.remove_prefix(1);
        } else if (line.front() != '"' || !ReadQuoted(line, name)) {
            if (m_problem.empty())
                m_problem = "ein Wertname, der weder @ ist noch in Anführungszeichen steht";
            return false;
        }
        if (!IsStorableName(name, false)) {
            m_problem = "ein Wertname mit Steuerzeichen";
            return false;
        }
        line = Trimmed(line);
        if (line.empty() || line.front() != '=') {
            m_problem = "ein Wert ohne '='";
            return false;
        }
        line = Trimmed(line.substr(1));

        uint32_t type = 0;
        std::vector<uint8_t> data;
        if (!line.empty() && line.front() == '"') {
            std::string text;
            if (!ReadQuoted(line, text))
                return false;
            if (!Trimmed(line).empty()) {
                m_problem = "Zeichen nach einem Text in Anführungszeichen";
                return false;
            }
            auto bytes = Utf8ToUtf16Le(text);
            if (!bytes) {
                m_problem = "ein Text, der kein gültiges UTF-8 ist";
                return false;
            }
            type = Registry::Sz;
            data = std::move(*bytes);
            // Adds the terminating zero unit that PlainText took off: "A" is stored as 41 00 00
            // 00.
            data.insert(data.end(), {0, 0});
        } else if (StartsWithNoCase(line, "dword:")) {
            const auto digits = line.substr(6);
            uint32_t n = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n, 16);
            // from_chars alone would accept a ninth digit after leading zeros and stop quietly at
            // the first foreign character; the size and end checks refuse both. dword:1f gives 1f
            // 00 00 00.
            if (digits.empty() || digits.size() > 8 || ec != std::errc() || end != digits.data() + digits.size()) {
                m_problem = "ein dword, das nicht aus 1 bis 8 Hexadezimalziffern besteht";
                return false;
            }
            type = Registry::Dword;
            data = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
        } else if (StartsWithNoCase(line, "hex")) {
            if (!ReadHexValue(line.substr(3), type, data))
                return false;
        } else {
            m_problem = "ein Wert unbekannter Form";
            return false;
        }
        key.SetValue(std::move(name), type, std::move(data));
        return true;
    }

    // The size of first with the lines that continue it, read ahead without moving on.
    std::size_t ContinuedSize(std::string_view first) const
    {
        // Counts the backslashes too, so it is slightly too large: "01,\" followed by "02,03"
        // gives 9 for a joined list of 8 characters. It lets ReadHexValue reserve once for long
        // data.
        std::size_t size = first.size();
        std::string_view line = first;
        for (std::size_t at = m_pos; !line.empty() && line.back() == '\\' && at < m_text.size();) {
            std::size_t end = m_text.find('\n', at);
            if (end == std::string_view::npos)
                end = m_text.size();
            line = Trimmed(m_text.substr(at, end - at));
            if (!line.empty() && line.back() == '\r')
                line = Trimmed(line.substr(0, line.size() - 1));
            size += line.size();
            at = end + 1;
        }
        return size;
    }

    bool ReadHexValue(std::string_view s, uint32_t& type, std::vector<uint8_t>& data)
    {
        type = Registry::Binary;
        if (!s.empty() && s.front() == '(') {
            const auto close = s.find(')');
            // Without a closing bracket the digits are empty, which the check below refuses along
            // with numbers beyond 32 bits. The type is hexadecimal: hex(b): is type 11.
            const auto digits = s.substr(1, close == std::string_view::npos ? 0 : close - 1);
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), type, 16);
            if (close == std::string_view::npos || digits.empty() || ec != std::errc() ||
                end != digits.data() + digits.size()) {
                m_problem = "ein hex(...)-Typ, der keine Hexadezimalzahl ist";
                return false;
            }
            s.remove_prefix(close + 1);
        }
        if (s.empty() || s.front() != ':') {
            m_problem = "hex-Daten ohne ':'";
            return false;
        }
        std::string list(Trimmed(s.substr(1)));
        list.reserve(ContinuedSize(list));
        std::string_view next;
        // Joins the lines before any item is looked at. Trimming each one drops the indent and
        // lets a backslash be found even with blanks after it.
        while (!list.empty() && list.back() == '\\') {
            list.pop_back();
            if (!NextLine(next)) {
                m_problem = "hex-Daten, die über das Dateiende hinaus fortgesetzt werden";
                return false;
            }
            list += Trimmed(next);
        }
        // Items of one or two hex digits, blanks around them, separated by commas.
        const auto blank = [&](std::size_t at) { return at < list.size() && (list[at] == ' ' || list[at] == '\t'); };
        data.reserve(list.size() / 3 + 1);
        // An empty list is valid and gives a value without data, as AppendHex writes it. "1 , ff"
        // gives the bytes 01 and ff, while "01,,02" fails at the item without digits.
        for (std::size_t at = 0; at < list.size();) {
            while (blank(at))
                ++at;
            unsigned value = 0;
            std::size_t digits = 0;
            // Stops after a third digit, which is enough to refuse the item and keeps value from
            // overflowing on a long run.
            for (; at < list.size() && digits < 3; ++at, ++digits) {
                unsigned digit = 0;
                if (std::from_chars(&list[at], &list[at] + 1, digit, 16).ec != std::errc())
                    break;
                value = value << 4 | digit;
            }
            while (blank(at))
                ++at;
            if (digits == 0 || digits > 2 || (at < list.size() && list[at] != ',')) {
                m_problem = "hex-Daten mit einem Eintrag, der kein Byte ist";
                return false;
            }
            data.push_back(static_cast<uint8_t>(value));
            if (at == list.size())
                break;
            // Without this check the loop would simply end here, and data cut off after a comma
            // would pass as complete.
            if (++at == list.size()) {
                m_problem = "hex-Daten, die mit einem Komma enden";
                return false;
            }
        }
        return true;
    }

    // Only a view: the caller keeps the text alive until Run returns.
    std::string_view m_text;
    RegistryKey& m_root;
    std::size_t m_pos = 0;
    int m_line = 0;
    std::string m_problem;
    bool m_salvage = false;
};

} // namespace

// Adds to root without clearing it. On failure root may already hold the keys and values before
// the bad line, so the caller has to discard them, as RegistryCache::Take does.
bool ReadRegistryText(std::string_view text, RegistryKey& root, std::string& error, bool salvage)
{
    error.clear();
    // Declared out here because text points into it until the Reader is done.
    std::optional<std::string> converted;
    if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF && static_cast<unsigned char>(text[1]) == 0xFE) {
        converted = Utf16LeToUtf8(reinterpret_cast<const uint8_t*>(text.data()) + 2, text.size() - 2);
        // Salvaging does not help here: without a conversion there are no lines to read, and root
        // stays untouched.
        if (!converted) {
            error = "die Datei ist als UTF-16 gekennzeichnet, aber kein gültiges UTF-16";
            return false;
        }
        text = *converted;
    } else if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    return Reader(text, root, salvage).Run(error);
}

// The result has no byte order mark and ends its lines with '\n' alone. An empty tree gives just
// the header line, which reads back as an empty tree.
std::string WriteRegistryText(const RegistryKey& root)
{
    std::string out(kHeader);
    out += '\n';
    AppendKey(out, root, std::string(kRoot), true);
    return out;
}

} // namespace kaplat::detail
