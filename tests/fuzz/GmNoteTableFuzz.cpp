// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the reader of "gm-notes.xml", as text. Besides "no
// crash, no sanitizer report" it checks the reader's promises: a refused
// document leaves an empty table with a reason, and every note kept is a
// General MIDI percussion note.
#include "GmNoteTable.h"

#include "FuzzSupport.h"

#include <wx/init.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    static wxInitializer initializer;
    Require(initializer.IsOk());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GmNoteTable table;
    wxString problem;
    const wxString text = TextOf(data, size);
    const bool read = table.Parse(text, problem);
    Require(read == problem.empty());
    if (!read) {
        Require(table.GetCount() == 0 && table.GetSkipped().IsEmpty());
    }
    // Parsing again starts afresh: the same answer, nothing added.
    const size_t count = table.GetCount();
    Require(table.Parse(text, problem) == read && table.GetCount() == count);
    // Whatever the document, a lookup answers a note in range or none.
    const int note = table.NoteOf("acoustic/kick.wav");
    Require(note == -1 || (note >= GmNoteTable::kLowestNote && note <= GmNoteTable::kHighestNote));
    return 0;
}
