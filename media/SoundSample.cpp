// SPDX-License-Identifier: MIT
#include "SoundSample.h"

// Ties a path to a sample handle that the AudioEngine decodes and frees. An entry made with
// When::Later keeps just its path until Decode passes it to Load, while the others load at once.
// Load first gives back a sample already held, through Shutdown, which needs m_handle intact and
// so frees it before Reset clears the fields.
SoundSample::SoundSample(const wxString& path, AudioEngine& engine, When when) : m_engine(&engine)
{
    SoundSample::Reset();
    m_fileName = path;
    if (when == When::Later) {
        m_pending = true;
        return;
    }
    SoundSample::Load(path);
}

bool SoundSample::Decode()
{
    if (m_pending) {
        // Cleared before the attempt, so a file that fails is not tried again by the next Decode.
        m_pending = false;
        const wxString path = m_fileName;
        Load(path);
    }
    return m_handle != nullptr;
}

bool SoundSample::Reset()
{
    m_handle = nullptr;
    m_pending = false;
    m_fileName.clear();
    return true;
}

bool SoundSample::Initialize()
{
    return true;
}

bool SoundSample::Shutdown()
{
    if (m_handle != nullptr) {
        m_engine->FreeSample(m_handle);
    }
    return Reset();
}

bool SoundSample::Load(const wxString& path)
{
    // A failed load leaves the entry's path as it was, so the diagnostics
    // can still name the file.
    const wxString previousName = m_fileName;
    if (m_handle != nullptr) {
        Shutdown();
    }
    m_handle = m_engine->LoadSample(std::string(path.fn_str()));
    if (m_handle == nullptr) {
        m_fileName = previousName;
        const std::string& reason = m_engine->GetLoadErrorText();
        m_loadError = reason.empty() ? path + ": could not be loaded" : wxString(reason.c_str(), wxConvFile);
        return false;
    }
    m_fileName = path;
    m_loadError.clear();
    return true;
}
