// SPDX-License-Identifier: MIT
#include "XmlTree.h"

#include <wx/strconv.h>

#include <expat.h>

#include <climits>
#include <memory>

// The expat handlers' state while one document is read.
struct XmlTreeBuilder
{
    explicit XmlTreeBuilder(std::vector<XmlTree::Element>& elements) : elements(elements) {}

    XmlTree::Element& Current() { return elements[open.back()]; }

    // Ends the text piece being gathered: kept when it holds more than
    // blanks and line breaks.
    void EndText()
    {
        if (!open.empty() && text.find_first_not_of(" \t\r\n") != std::string::npos) {
            XmlTree::Node node;
            node.kind = XmlTree::Kind::Text;
            node.text = std::move(text);
            Current().children.push_back(std::move(node));
        }
        text.clear();
    }

    void Add(XmlTree::Kind kind)
    {
        EndText();
        if (open.empty()) {
            return; // before or after the root: not part of the tree
        }
        XmlTree::Node node;
        node.kind = kind;
        Current().children.push_back(std::move(node));
    }

    std::vector<XmlTree::Element>& elements;
    // Indices of the elements not closed yet, the innermost last.
    std::vector<std::size_t> open;
    std::string text;
    bool inCdata = false;
};

namespace {

XmlTreeBuilder& BuilderOf(void* data)
{
    return *static_cast<XmlTreeBuilder*>(data);
}

void XMLCALL StartElement(void* data, const XML_Char* name, const XML_Char** attributes)
{
    XmlTreeBuilder& builder = BuilderOf(data);
    builder.EndText();
    XmlTree::Element element;
    element.name = name;
    for (const XML_Char** pair = attributes; pair[0] != nullptr; pair += 2) {
        element.attributes.emplace_back(pair[0], pair[1]);
    }
    const std::size_t index = builder.elements.size();
    builder.elements.push_back(std::move(element));
    if (!builder.open.empty()) {
        XmlTree::Node node;
        node.kind = XmlTree::Kind::Element;
        node.element = index;
        builder.Current().children.push_back(std::move(node));
    }
    builder.open.push_back(index);
}

void XMLCALL EndElement(void* data, const XML_Char* /*name*/)
{
    XmlTreeBuilder& builder = BuilderOf(data);
    builder.EndText();
    builder.open.pop_back();
}

void XMLCALL CharacterData(void* data, const XML_Char* text, int length)
{
    XmlTreeBuilder& builder = BuilderOf(data);
    if (builder.inCdata && !builder.open.empty() && !builder.Current().children.empty()) {
        builder.Current().children.back().text.append(text, static_cast<std::size_t>(length));
        return;
    }
    builder.text.append(text, static_cast<std::size_t>(length));
}

void XMLCALL StartCdata(void* data)
{
    XmlTreeBuilder& builder = BuilderOf(data);
    builder.Add(XmlTree::Kind::Cdata);
    builder.inCdata = true;
}

void XMLCALL EndCdata(void* data)
{
    BuilderOf(data).inCdata = false;
}

void XMLCALL Comment(void* data, const XML_Char* /*text*/)
{
    BuilderOf(data).Add(XmlTree::Kind::Other);
}

void XMLCALL ProcessingInstruction(void* data, const XML_Char* /*target*/, const XML_Char* /*text*/)
{
    BuilderOf(data).Add(XmlTree::Kind::Other);
}

// Set only so that expat leaves references to declared entities unexpanded,
// as the toolkit's reader does: what it is handed is not needed.
void XMLCALL Default(void* /*data*/, const XML_Char* /*text*/, int /*length*/) {}

// Single-byte encodings expat does not know itself (windows-1252, KOI8-R,
// ...), as the toolkit's reader takes them.
int XMLCALL UnknownEncoding(void* /*data*/, const XML_Char* name, XML_Encoding* info)
{
    wxCSConv conv(wxString::FromUTF8(name));
    if (!conv.IsOk()) {
        return XML_STATUS_ERROR;
    }
    info->map[0] = 0;
    for (int byte = 1; byte < 256; ++byte) {
        const char in[2] = {static_cast<char>(byte), '\0'};
        wchar_t out[4] = {};
        const std::size_t length = conv.ToWChar(out, 4, in, 1);
        info->map[byte] = length == 1 ? static_cast<int>(out[0]) : -1;
    }
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

struct ParserDeleter
{
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

} // namespace

bool XmlTree::Element::Attribute(const char* attributeName, std::string& value) const
{
    for (const auto& [name, text] : attributes) {
        if (name == attributeName) {
            value = text;
            return true;
        }
    }
    return false;
}

bool XmlTree::Parse(const char* bytes, std::size_t size)
{
    m_elements.clear();
    m_problem.clear();
    if (size > static_cast<std::size_t>(INT_MAX)) {
        m_problem = "it is too large to read";
        return false;
    }
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(nullptr));
    if (!parser) {
        m_problem = "there is no memory to read it";
        return false;
    }
    XmlTreeBuilder builder(m_elements);
    XML_SetUserData(parser.get(), &builder);
    XML_SetElementHandler(parser.get(), StartElement, EndElement);
    XML_SetCharacterDataHandler(parser.get(), CharacterData);
    XML_SetCdataSectionHandler(parser.get(), StartCdata, EndCdata);
    XML_SetCommentHandler(parser.get(), Comment);
    XML_SetProcessingInstructionHandler(parser.get(), ProcessingInstruction);
    XML_SetDefaultHandler(parser.get(), Default);
    XML_SetUnknownEncodingHandler(parser.get(), UnknownEncoding, nullptr);
    // The whole text in one call: expat then scans every part of it once.
    if (XML_Parse(parser.get(), bytes, static_cast<int>(size), XML_TRUE) != XML_STATUS_OK) {
        m_problem = wxString::Format("%s at line %lu", XML_ErrorString(XML_GetErrorCode(parser.get())),
                                     static_cast<unsigned long>(XML_GetCurrentLineNumber(parser.get())));
        m_elements.clear();
        return false;
    }
    if (m_elements.empty()) {
        m_problem = "it has no element";
        return false;
    }
    return true;
}

wxString XmlTree::Text(const std::string& utf8)
{
    // Expat hands out valid UTF-8 only.
    return wxString::FromUTF8Unchecked(utf8.data(), utf8.size());
}

wxString XmlTree::NameOf(const Element& element)
{
    return Text(element.name);
}

bool XmlTree::IsNamed(const Element& element, const char* name)
{
    return NameOf(element).IsSameAs(name, false);
}
