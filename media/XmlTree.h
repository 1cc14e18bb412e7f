// SPDX-License-Identifier: MIT
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>
#include <vector>

// An XML document read in one pass over its whole text, in time linear in
// its length, for the program's own small readers (sound catalogues and
// drumkits). The toolkit's reader hands expat the text a kilobyte at a time,
// and expat scans a long comment, name or text again from its start for each
// kilobyte: a few megabytes took minutes.
//
// The tree holds what those readers look at, shaped as the toolkit's reader
// (wxXmlDocument, default flags) shapes it, so that they read documents as
// before:
// - the children of an element in order: elements, text pieces, CDATA
//   sections, and comments and processing instructions (as Other);
// - a text piece is the text between two of the others; pieces of blanks
//   and line breaks only are left out, a CDATA section is always a piece
//   (the readers take pieces without the blanks around them);
// - character and predefined entity references are replaced, references to
//   entities the document declares are left out (not expanded);
// - names without namespace processing, all text in UTF-8.
// The document's declared encoding is honoured, single-byte ones beyond
// expat's own through the toolkit's converters.
class XmlTree
{
public:
    enum class Kind
    {
        Element,
        Text,
        Cdata,
        Other,
    };

    struct Node
    {
        Kind kind = Kind::Other;
        // Element: its index in Elements(); otherwise unused.
        std::size_t element = 0;
        // Text and Cdata: the text, UTF-8.
        std::string text;
    };

    struct Element
    {
        std::string name;
        // Name and value pairs in document order, UTF-8.
        std::vector<std::pair<std::string, std::string>> attributes;
        std::vector<Node> children;

        // The attribute of exactly that name; false when there is none.
        bool Attribute(const char* attributeName, std::string& value) const;
    };

    // Parses the document's bytes (UTF-8 unless it declares otherwise),
    // replacing what was parsed before. False, with Problem() saying why and
    // where, when they are not well-formed XML.
    bool Parse(const char* bytes, std::size_t size);
    bool Parse(const std::string& bytes) { return Parse(bytes.data(), bytes.size()); }

    // The root element; only after a successful Parse.
    const Element& Root() const { return m_elements.front(); }
    const Element& At(std::size_t index) const { return m_elements[index]; }

    // "not well-formed (invalid token) at line 3"; empty after success.
    const wxString& Problem() const { return m_problem; }

    // The name of element as the toolkit's strings hold it.
    static wxString NameOf(const Element& element);
    // The name matched without regard to letter case (as wxString::IsSameAs).
    static bool IsNamed(const Element& element, const char* name);
    static wxString Text(const std::string& utf8);

private:
    friend struct XmlTreeBuilder;

    std::vector<Element> m_elements;
    wxString m_problem;
};
