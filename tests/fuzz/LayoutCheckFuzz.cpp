// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the start-up check of a layout file, as text.
// Besides "no crash, no sanitizer report" it checks what the check promises:
// logging is left as it was found, and a layout it accepts names the object
// asked for.
#include "ResourceFiles.h"

#include "FuzzSupport.h"

#include <wx/init.h>
#include <wx/log.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>

namespace
{

const char* const kObject = "wheel_panel";

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    static wxInitializer initializer;
    Require(initializer.IsOk());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    wxLog* const target = wxLog::GetActiveTarget();
    const bool enabled = wxLog::IsEnabled();
    const wxString text = TextOf(data, size);

    const wxString reason = CheckLayoutText(text, kObject);

    Require(wxLog::GetActiveTarget() == target && wxLog::IsEnabled() == enabled);
    if (reason.empty()) {
        Require(text.Contains(kObject));
    }
    return 0;
}
