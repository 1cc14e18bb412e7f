// SPDX-License-Identifier: MIT
#pragma once

#include "LifecycleObject.h"

#include <wx/string.h>

// An object loaded from one file; m_fileName remembers which.
class FileResource : public LifecycleObject
{
public:
    ~FileResource() override = default;
    virtual bool Load(const wxString& path) = 0;

    wxString m_fileName;
    // Why the last Load failed, naming the file ("<path>: <reason>"); empty
    // after a load that succeeded.
    wxString m_loadError;
};
