// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

// Standard error goes to a file while the object lives (or until Release):
// what the toolkit and GTK write there (assertions routed to the log,
// "Gtk-CRITICAL" lines) can then be checked.
class CapturedStderr
{
public:
    explicit CapturedStderr(const std::string& path) : m_path(path)
    {
        std::fflush(stderr);
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (file >= 0) {
            m_saved = ::dup(STDERR_FILENO);
            ::dup2(file, STDERR_FILENO);
            ::close(file);
        }
    }
    ~CapturedStderr() { Release(); }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    bool IsCapturing() const { return m_saved >= 0; }

    // Puts standard error back and answers what was written to it.
    std::string Release()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        std::ifstream file(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
    int m_saved = -1;
};
