// SPDX-License-Identifier: MIT
#include "MessageText.h"

#include <wx/msgdlg.h>

#include <vector>

namespace
{

const wxUniChar kZeroWidthSpace(0x200B);
const wxUniChar kEllipsis(0x2026);

// Where the box may already break a line: after a blank or a "/".
bool BreaksAfter(wxUniChar c)
{
    return c == ' ' || c == '\t' || c == '/' || c == kZeroWidthSpace;
}

wxString Elided(const wxString& line)
{
    if (line.length() <= MessageText::kMaxLineCharacters) {
        return line;
    }
    // Two thirds of the room for the beginning, the rest for the end.
    const size_t head = (MessageText::kMaxLineCharacters - 1) * 2 / 3;
    const size_t tail = MessageText::kMaxLineCharacters - 1 - head;
    return line.Left(head) + kEllipsis + line.Right(tail);
}

wxString WithBreaks(const wxString& line)
{
    wxString out;
    out.reserve(line.length() + line.length() / MessageText::kMaxRun);
    size_t run = 0;
    for (const wxUniChar c : line) {
        if (run >= MessageText::kMaxRun && !BreaksAfter(c)) {
            out += kZeroWidthSpace;
            run = 0;
        }
        out += c;
        run = BreaksAfter(c) ? 0 : run + 1;
    }
    return out;
}

// The lines of the box one line of text takes, as it wraps them.
size_t ScreenLines(const wxString& line)
{
    return line.empty() ? 1 : (line.length() + MessageText::kMaxRun - 1) / MessageText::kMaxRun;
}

} // namespace

wxString MessageText::Fit(const wxString& text)
{
    std::vector<wxString> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        lines.push_back(WithBreaks(Elided(text.substr(start, end == wxString::npos ? wxString::npos : end - start))));
        if (end == wxString::npos) {
            break;
        }
        start = end + 1;
    }
    size_t total = 0;
    for (const wxString& line : lines) {
        total += ScreenLines(line);
    }
    if (total > kMaxScreenLines) {
        // Two thirds of the room for the beginning, one line for the note
        // and the rest for the end, which often says what to do.
        const size_t headRoom = (kMaxScreenLines - 1) * 2 / 3;
        const size_t tailRoom = kMaxScreenLines - 1 - headRoom;
        size_t head = 0;
        for (size_t used = 0; head < lines.size() && used + ScreenLines(lines[head]) <= headRoom; ++head) {
            used += ScreenLines(lines[head]);
        }
        size_t tail = lines.size();
        for (size_t used = 0; tail > head && used + ScreenLines(lines[tail - 1]) <= tailRoom; --tail) {
            used += ScreenLines(lines[tail - 1]);
        }
        const size_t left = tail - head;
        std::vector<wxString> kept(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(head));
        kept.push_back(wxString(kEllipsis) +
                       wxString::Format(" (%zu more line%s not shown)", left, left == 1 ? "" : "s"));
        kept.insert(kept.end(), lines.begin() + static_cast<std::ptrdiff_t>(tail), lines.end());
        lines = std::move(kept);
    }
    wxString fitted;
    for (size_t i = 0; i < lines.size(); ++i) {
        fitted += i == 0 ? lines[i] : "\n" + lines[i];
    }
    return fitted;
}

int MessageText::Show(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    return wxMessageBox(Fit(text), caption, style, parent);
}
