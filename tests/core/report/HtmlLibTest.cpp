#include "tests/support/ScopedTempFolder.h"

#include "core/report/HtmlLib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The rules of the style sheet, in their order.
const std::pair<const char*, const char*> kCssRules[] = {
    {"a", "color: #b10027; text-decoration: none;"},
    {"a:active", "color: #b10027; text-decoration: underline;"},
    {"a:hover", "color: #008055; text-decoration: underline;"},
    {"a:visited", "color: #b10027; text-decoration: underline;"},
    {"a:visited:hover", "color: #008055; text-decoration: underline;"},
    {"body", "color: Black; background-color: #FFFFFF; font-family: sans-serif; font-size: 12px;"},
    {".content", "width: 1200px; margin: 0px; padding: 0px; text-align: justify;"},
    {"#container", "text-align:left;"},
    {"h1", "font-size: 16px; font-weight: bold; clear: both; color:#b10027;"},
    {"h2", "font-size: 14px; font-weight: bold; clear: both; color:#b10027"},
    {"h3", "font-size: 12px; font-weight: bold; clear: both; color:#b10027;"},
    {"h4", "font-size: 10px; font-weight: bold; clear: both; line-height:11px; text-align:top"},
    {"grey", "color : DarkGray"},
    {"hr", "color:#b10027;"},
    {"img", "vertical-align: none; padding:1px; border:1px solid #b10027; background-color:#f5f5f5;"},
    {"p", "text-align: justify;"},
    {"table", "font-size: 12px;"},
    {"f1", "font-size: 16px; color:#101010;"},
    {"f2", "font-size: 14px; color:#101010;"},
    {"f3", "font-size: 12px; color:#101010;"},
    {"f4", "font-size: 10px; color:#101010;"},
    {"overline", "text-decoration: overline;"},
    {".menu", "width: 100%; height: 20px;"},
    {".link", "color: #b10027; text-decoration: none;"},
    {"table", "border-collapse: collapse;"},
    {"th", "text-align: left; padding: 3px;"},
    {"td", "text-align: right; vertical-align:top; padding: 3px;"},
    {"tr:hover", "background-color: #f5f5f5;"},
    {".linkDiv", "text-align: center; vertical-align: middle; margin-top: 0px; margin-bottom: 10px; margin-left: 5px; "
                 "margin-right: 5px; padding: 5px; float: left; border-style: solid; border-width: 1px; "
                 "border-color: #b10027;"},
    {".newsTable", "width: 100%; empty-cells: show; border-style: none; border-collapse: separate; border-spacing: 2px;"},
    {".clearing", "clear: both;"},
    {".alignLeft", "text-align: left;"},
    {".alignRight", "text-align: right;"},
    {".alignCenter", "text-align: center;"},
};

TEST(HtmlLibTest, PageAndStyleSheetOfASmallTable)
{
    ScopedTempFolder folder;
    const HtmlLib html;
    const std::string body = html.Table({{"a", "b"}, {"c", "d"}}, true);
    ASSERT_TRUE(html.WriteHTMLFile(folder.WidePath("report.html"), html.Header("Messprotokoll T\xC3\xBCr"), body));
    EXPECT_EQ(Read(folder.Path("report.html")),
              "<!DOCTYPE HTML PUBLIC \" -//W3C//DTD HTML 4.01 Transitional//EN\">\n"
              "<html><head>\n"
              "  <meta http-equiv=\"Content - Type\" content=\"text/html; charset = utf-8\">\n"
              "  <title>Messprotokoll T\xC3\xBCr</title>\n"
              "  <link rel=\"Stylesheet\" href=\"styles.css\" type=\"text/css\"> \n"
              "</head>\n"
              "<body>\n"
              "<table><tr>\n"
              "<th>a</th> <th>b</th> </tr>\n"
              "<tr>\n"
              "<th>c</th> <td>d</td> </tr>\n"
              "</table>\n"
              "\n"
              "</body>\n"
              "</html>");

    // A folder ending in a separator gets no second one.
    ASSERT_TRUE(html.WriteCSSFile(string2wstring(folder.Path() + "/")));
    std::string css = "@charset \"utf-8\";\n";
    for (const auto& [selector, declarations] : kCssRules)
        css += std::string(selector) + " { " + declarations + " }\n";
    EXPECT_EQ(Read(folder.Path("styles.css")), css);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
}

TEST(HtmlLibTest, MarkUpPieces)
{
    const HtmlLib html;
    const std::pair<std::string, std::string> cases[] = {
        {HtmlLib::Break(0), ""},
        {HtmlLib::Break(-3), ""},
        {HtmlLib::Break(2), "<br>\n<br>\n"},
        {HtmlLib::Space(-1), ""},
        {HtmlLib::Space(3), "&nbsp;&nbsp;&nbsp;"},
        {HtmlLib::HorziontalBreak(), "<hr>\n"},
        {HtmlLib::AlignLeft("x"), "<div class=\"alignLeft\">x</div>"},
        {HtmlLib::AlignCenter("x"), "<div class=\"alignCenter\">x</div>"},
        {HtmlLib::AlignRight("x"), "<div class=\"alignRight\">x</div>"},
        {HtmlLib::Font_f1("x") + HtmlLib::Font_f2("y") + HtmlLib::Font_f3("z") + HtmlLib::Font_f4(""),
         "<f1>x</f1><f2>y</f2><f3>z</f3><f4></f4>"},
        {HtmlLib::Font_h1("x") + HtmlLib::Font_h2("y") + HtmlLib::Font_h3("z") + HtmlLib::Font_h4(""),
         "<h1>x</h1><h2>y</h2><h3>z</h3><h4></h4>"},
        {HtmlLib::overline("x"), "<overline>x</overline>"},
        {HtmlLib::Link("Punkte", "punkte.html", "_blank"), "<a href=\"punkte.html\" target=\"_blank\">Punkte</a>"},
        // Cells are inserted as they are.
        {html.Table({{"a", "b"}, {"c", "<b>d</b>"}}, false),
         "<table><tr>\n<td>a</td> <td>b</td> </tr>\n<tr>\n<td>c</td> <td><b>d</b></td> </tr>\n</table>\n"},
        {html.Table({{}, {"x", "y"}}, true), "<table><tr>\n</tr>\n<tr>\n<th>x</th> <td>y</td> </tr>\n</table>\n"},
        {html.Table({}, true), "<table></table>\n"},
        {HtmlLib::Image(L"bild.jpg", L"Bild", L"lang", L"T\u00FCr", 640, -1),
         "<img src =\"bild.jpg\" alt = \"Bild\" longdesc = \"lang\" title = \"T\xC3\xBCr\" "
         "style = \"width:640px; height:-1px;\">"},
        // The title is an argument of the template, never a format of its own.
        {html.Header("100 % %s%n"), std::string(HtmlLib::m_pHtlmHeader).replace(
                                        std::string(HtmlLib::m_pHtlmHeader).find("%s"), 2, "100 % %s%n")},
    };
    int n = 0;
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected) << "case " << n++;
}

TEST(HtmlLibTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothingBehind)
{
    ScopedTempFolder folder;
    const HtmlLib html;
    EXPECT_FALSE(html.WriteHTMLFile(folder.WidePath("missing/report.html"), "", ""));
    EXPECT_FALSE(html.WriteCSSFile(folder.WidePath("missing")));
    EXPECT_FALSE(fs::exists(folder.Path("missing")));

    // A page that cannot take its place (a folder is there) leaves no file aside.
    fs::create_directories(folder.Path("report.html/x"));
    EXPECT_FALSE(html.WriteHTMLFile(folder.WidePath("report.html"), "", "neu"));
    EXPECT_TRUE(fs::is_directory(folder.Path("report.html/x")));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
}

} // namespace
