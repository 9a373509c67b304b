#pragma once
// Simple HTML reports: mark-up pieces as 8-bit strings (UTF-8 where wide text enters), a page head, tables,
// and writing a page and its style sheet "styles.css". Texts, cells and titles are inserted as they are,
// without escaping: the reports show the program's own data, and callers may pass mark-up in them.

#include "core/KasoExport.h"

#include <string>
#include <vector>

class KASO_API HtmlLib {
public:
    // The page head; the title replaces %s.
    static const char* const m_pHtlmHeader;
    // The whole style sheet.
    static const char* const m_pCssFile;

    static std::string AlignLeft(const std::string& s);
    static std::string AlignCenter(const std::string& s);
    static std::string AlignRight(const std::string& s);
    // Custom elements the style sheet sets in 16, 14, 12 and 10 px.
    static std::string Font_f1(const std::string& s);
    static std::string Font_f2(const std::string& s);
    static std::string Font_f3(const std::string& s);
    static std::string Font_f4(const std::string& s);
    static std::string Font_h1(const std::string& s);
    static std::string Font_h2(const std::string& s);
    static std::string Font_h3(const std::string& s);
    static std::string Font_h4(const std::string& s);
    static std::string overline(const std::string& s);
    // n line breaks, n no-break spaces; empty for n of 0 or less.
    static std::string Break(int n);
    static std::string Space(int n);
    static std::string HorziontalBreak();
    static std::string Link(const std::string& text, const std::string& url, std::string target);
    // An image element with its size in pixels, in UTF-8.
    static std::string Image(const std::wstring& source, const std::wstring& alt, const std::wstring& longdesc,
                             std::wstring title, int width, int height);

    // m_pHtlmHeader with the title (UTF-8) in place of %s; a "%" in the title stays as it is.
    std::string Header(const std::string& title) const;
    // A table of the rows' cells; with header, the cells of the first row and the first cell of every row
    // are header cells. Each cell is followed by one blank.
    std::string Table(const std::vector<std::vector<std::string>>& rows, bool header) const;

    // Writes the page around head and body to path, replacing the file only once it is complete. False,
    // with the old file left as it was, when it cannot be written.
    bool WriteHTMLFile(const std::wstring& path, const std::string& head, const std::string& body) const;
    // Writes m_pCssFile to "styles.css" in folder in the same way.
    bool WriteCSSFile(const std::wstring& folder) const;
};
