// SPDX-License-Identifier: MIT
#pragma once

#include "RhythmReader.h"

#include <cstddef>
#include <string_view>

// Hands out the lines of a text one at a time and says when there are none
// left, so a reader can never step past the last line. Lines end with CR LF,
// LF or CR; the last one may have no ending.
class LineCursor
{
public:
    explicit LineCursor(std::string_view text) : m_text(text) {}

    bool Next(std::string_view& line)
    {
        if (m_pos >= m_text.size()) {
            return false;
        }
        std::size_t end = m_pos;
        while (end < m_text.size() && m_text[end] != '\r' && m_text[end] != '\n') {
            ++end;
        }
        line = m_text.substr(m_pos, end - m_pos);
        m_pos = end;
        if (m_pos < m_text.size()) {
            // One ending: CR LF counts once, a lone CR or LF once.
            const bool crlf = m_text[m_pos] == '\r' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '\n';
            m_pos += crlf ? 2 : 1;
        }
        ++m_lineNumber;
        return true;
    }

    // Reads the next line as a number (RhythmReader::ParseNumber); `present`
    // says whether there was a line.
    bool NextNumber(bool& present, int& value)
    {
        std::string_view line;
        present = Next(line);
        m_last = line;
        return present && RhythmReader::ParseNumber(line, value);
    }

    // The number of the line Next gave last, counted from 1.
    // Once the text is used up, the number of the last line.
    int GetLineNumber() const { return m_lineNumber; }
    // The line NextNumber read last, for quoting in a refusal.
    std::string_view GetLastLine() const { return m_last; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    int m_lineNumber = 0;
    std::string_view m_last;
};
