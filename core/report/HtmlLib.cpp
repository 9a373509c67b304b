#include "core/report/HtmlLib.h"

#include "core/util/KaPath.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"
#include "platform/AsideFile.h"

namespace {

std::string Enclose(const char* open, const std::string& s, const char* close) { return open + s + close; }

std::string Repeat(const char* piece, int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += piece;
    return text;
}

bool WriteWhole(const std::wstring& path, const std::string& text)
{
    kaplat::AsideFile file(KaToNativePath(path));
    return file.IsOpen() && file.Write(text.data(), text.size()) && file.Commit();
}

} // namespace

const char* const HtmlLib::m_pHtlmHeader =
    "<head>\n"
    "  <meta http-equiv=\"Content - Type\" content=\"text/html; charset = utf-8\">\n"
    "  <title>%s</title>\n"
    "  <link rel=\"Stylesheet\" href=\"styles.css\" type=\"text/css\"> \n"
    "</head>\n";

const char* const HtmlLib::m_pCssFile =
    "@charset \"utf-8\";\n"
    "a { color: #b10027; text-decoration: none; }\n"
    "a:active { color: #b10027; text-decoration: underline; }\n"
    "a:hover { color: #008055; text-decoration: underline; }\n"
    "a:visited { color: #b10027; text-decoration: underline; }\n"
    "a:visited:hover { color: #008055; text-decoration: underline; }\n"
    "body { color: Black; background-color: #FFFFFF; font-family: sans-serif; font-size: 12px; }\n"
    ".content { width: 1200px; margin: 0px; padding: 0px; text-align: justify; }\n"
    "#container { text-align:left; }\n"
    "h1 { font-size: 16px; font-weight: bold; clear: both; color:#b10027; }\n"
    "h2 { font-size: 14px; font-weight: bold; clear: both; color:#b10027 }\n"
    "h3 { font-size: 12px; font-weight: bold; clear: both; color:#b10027; }\n"
    "h4 { font-size: 10px; font-weight: bold; clear: both; line-height:11px; text-align:top }\n"
    "grey { color : DarkGray }\n"
    "hr { color:#b10027; }\n"
    "img { vertical-align: none; padding:1px; border:1px solid #b10027; background-color:#f5f5f5; }\n"
    "p { text-align: justify; }\n"
    "table { font-size: 12px; }\n"
    "f1 { font-size: 16px; color:#101010; }\n"
    "f2 { font-size: 14px; color:#101010; }\n"
    "f3 { font-size: 12px; color:#101010; }\n"
    "f4 { font-size: 10px; color:#101010; }\n"
    "overline { text-decoration: overline; }\n"
    ".menu { width: 100%; height: 20px; }\n"
    ".link { color: #b10027; text-decoration: none; }\n"
    "table { border-collapse: collapse; }\n"
    "th { text-align: left; padding: 3px; }\n"
    "td { text-align: right; vertical-align:top; padding: 3px; }\n"
    "tr:hover { background-color: #f5f5f5; }\n"
    ".linkDiv { text-align: center; vertical-align: middle; margin-top: 0px; margin-bottom: 10px; "
    "margin-left: 5px; margin-right: 5px; padding: 5px; float: left; border-style: solid; border-width: 1px; "
    "border-color: #b10027; }\n"
    ".newsTable { width: 100%; empty-cells: show; border-style: none; border-collapse: separate; "
    "border-spacing: 2px; }\n"
    ".clearing { clear: both; }\n"
    ".alignLeft { text-align: left; }\n"
    ".alignRight { text-align: right; }\n"
    ".alignCenter { text-align: center; }\n";

std::string HtmlLib::AlignLeft(const std::string& s) { return Enclose("<div class=\"alignLeft\">", s, "</div>"); }
std::string HtmlLib::AlignCenter(const std::string& s) { return Enclose("<div class=\"alignCenter\">", s, "</div>"); }
std::string HtmlLib::AlignRight(const std::string& s) { return Enclose("<div class=\"alignRight\">", s, "</div>"); }
std::string HtmlLib::Font_f1(const std::string& s) { return Enclose("<f1>", s, "</f1>"); }
std::string HtmlLib::Font_f2(const std::string& s) { return Enclose("<f2>", s, "</f2>"); }
std::string HtmlLib::Font_f3(const std::string& s) { return Enclose("<f3>", s, "</f3>"); }
std::string HtmlLib::Font_f4(const std::string& s) { return Enclose("<f4>", s, "</f4>"); }
std::string HtmlLib::Font_h1(const std::string& s) { return Enclose("<h1>", s, "</h1>"); }
std::string HtmlLib::Font_h2(const std::string& s) { return Enclose("<h2>", s, "</h2>"); }
std::string HtmlLib::Font_h3(const std::string& s) { return Enclose("<h3>", s, "</h3>"); }
std::string HtmlLib::Font_h4(const std::string& s) { return Enclose("<h4>", s, "</h4>"); }
std::string HtmlLib::overline(const std::string& s) { return Enclose("<overline>", s, "</overline>"); }
std::string HtmlLib::Break(int n) { return Repeat("<br>\n", n); }
std::string HtmlLib::Space(int n) { return Repeat("&nbsp;", n); }
std::string HtmlLib::HorziontalBreak() { return "<hr>\n"; }

std::string HtmlLib::Link(const std::string& text, const std::string& url, std::string target)
{
    return "<a href=\"" + url + "\" target=\"" + target + "\">" + text + "</a>";
}

std::string HtmlLib::Image(const std::wstring& source, const std::wstring& alt, const std::wstring& longdesc,
                           std::wstring title, int width, int height)
{
    return wstring2string(StringPrintf(L"<img src =\"%ls\" alt = \"%ls\" longdesc = \"%ls\" title = \"%ls\" "
                                       L"style = \"width:%dpx; height:%dpx;\">",
                                       source.c_str(), alt.c_str(), longdesc.c_str(), title.c_str(), width, height),
                          false);
}

std::string HtmlLib::Header(const std::string& title) const { return StringPrintf(m_pHtlmHeader, title.c_str()); }

std::string HtmlLib::Table(const std::vector<std::vector<std::string>>& rows, bool header) const
{
    std::string table = "<table>";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        table += "<tr>\n";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const bool isHeader = header && (r == 0 || c == 0);
            table += isHeader ? "<th>" + rows[r][c] + "</th> " : "<td>" + rows[r][c] + "</td> ";
        }
        table += "</tr>\n";
    }
    return table + "</table>\n";
}

bool HtmlLib::WriteHTMLFile(const std::wstring& path, const std::string& head, const std::string& body) const
{
    return WriteWhole(path, "<!DOCTYPE HTML PUBLIC \" -//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>" + head
                                + "<body>\n" + body + "\n</body>\n</html>");
}

bool HtmlLib::WriteCSSFile(const std::wstring& folder) const
{
    return WriteWhole(KaMakeFilename(folder, L"styles.css"), m_pCssFile);
}
