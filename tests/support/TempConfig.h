// SPDX-License-Identifier: MIT
#pragma once

#include "TempFolder.h"

#include <wx/config.h>
#include <wx/fileconf.h>

// The program's wxConfig, for as long as the object lives: an empty settings
// file of its own, so a test starts with nothing remembered and leaves the
// settings of other tests alone.
class TempConfig
{
public:
    TempConfig()
    {
        if (m_folder.IsOk()) {
            m_previous = wxConfigBase::Set(new wxFileConfig(wxEmptyString, wxEmptyString,
                                                            wxString::FromUTF8(m_folder.Path("drovana.conf")),
                                                            wxEmptyString, wxCONFIG_USE_LOCAL_FILE));
        }
    }
    ~TempConfig()
    {
        if (m_folder.IsOk()) {
            delete wxConfigBase::Set(m_previous);
        }
    }
    TempConfig(const TempConfig&) = delete;
    TempConfig& operator=(const TempConfig&) = delete;

    bool IsOk() const { return m_folder.IsOk(); }

private:
    TempFolder m_folder;
    wxConfigBase* m_previous = nullptr;
};
