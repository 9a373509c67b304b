#include "core/container/KaXmlElementText.h"

#include <expat.h>

#include <climits>
#include <memory>
#include <new>

namespace {

struct Search {
    XML_Parser parser = nullptr;
    const std::string* name = nullptr;
    int depth = 0;     // nesting inside the element found, 0 outside it
    bool found = false;
    bool outOfMemory = false;
    std::string text;
};

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char**)
{
    auto* search = static_cast<Search*>(data);
    if (search->depth > 0)
        ++search->depth;
    else if (!search->found && *search->name == name) {
        search->found = true;
        search->depth = 1;
    }
}

void XMLCALL EndElement(void* data, const XML_Char*)
{
    auto* search = static_cast<Search*>(data);
    if (search->depth > 0)
        --search->depth;
}

void XMLCALL CharacterData(void* data, const XML_Char* text, int length)
{
    auto* search = static_cast<Search*>(data);
    if (search->depth == 0)
        return;
    // No exception may leave this function: expat, which calls it, is C.
    try {
        search->text.append(text, static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        search->outOfMemory = true;
        XML_StopParser(search->parser, XML_FALSE);
    }
}

} // namespace

std::optional<std::string> KaXmlElementText(const std::string& document, const std::string& elementName)
{
    if (document.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                              XML_ParserFree);
    if (!parser)
        return std::nullopt;
    Search search;
    search.parser = parser.get();
    search.name = &elementName;
    XML_SetUserData(parser.get(), &search);
    XML_SetElementHandler(parser.get(), StartElement, EndElement);
    XML_SetCharacterDataHandler(parser.get(), CharacterData);
    if (XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), XML_TRUE) != XML_STATUS_OK)
        return std::nullopt;
    if (!search.found || search.outOfMemory)
        return std::nullopt;
    return search.text;
}
