// SPDX-License-Identifier: MIT
#pragma once

// The real sound system (on SDL's dummy driver) and the real icon store, each
// swapped into its holder for a test and put back after it, in a working
// directory of their own that holds the base triangle of palette icons.

#include "EngineSoundSystem.h"
#include "IconSystem.h"

#include "HolderSwap.h"
#include "ScopedWorkDir.h"

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/image.h>

inline bool WriteBmp(const wxString& path, const wxColour& colour, int size)
{
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), colour.Red(), colour.Green(), colour.Blue());
    return image.SaveFile(path, wxBITMAP_TYPE_BMP);
}

class LoadedSystems : public ::testing::Test
{
protected:
    // Call first from a fixture's SetUp, under ASSERT_NO_FATAL_FAILURE.
    void StartSystems(int triangleSize)
    {
        ASSERT_TRUE(m_dir.IsOk());
        ASSERT_TRUE(m_sounds.Initialize()) << m_sounds.GetErrorText();
        ASSERT_TRUE(WriteBmp(m_dir.Child("resource/base_triangle.bmp"), *wxGREEN, triangleSize));
    }

    ScopedWorkDir m_dir;
    AudioEngine m_engine;
    EngineSoundSystem m_sounds{m_engine};
    IconSystem m_icons;
    HolderSwap<SoundSystem> m_soundSwap{GetSoundSystemHolder(), &m_sounds};
    HolderSwap<IconSystem> m_iconSwap{GetIconSystemHolder(), &m_icons};
};
