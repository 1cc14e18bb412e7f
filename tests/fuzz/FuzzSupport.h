// SPDX-License-Identifier: MIT
#pragma once

// What the fuzz targets share: a failed promise aborts (so libFuzzer keeps
// the input), and the bytes reach the parsers as text.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Valid UTF-8 goes in as it is; other bytes as Latin-1, so that every input
// reaches the parser rather than turning into an empty string.
inline wxString TextOf(const std::uint8_t* data, std::size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const wxString utf8 = wxString::FromUTF8(bytes, size);
    if (!utf8.empty() || size == 0) {
        return utf8;
    }
    return wxString(bytes, wxConvISO8859_1, size);
}
