// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Makes an existing folder read-only while the object lives. Root writes
// wherever a permission bit forbids it, so for root the folder becomes a
// read-only file system of its own (a bind mount of itself); for anyone else
// it loses its write bits. IsReadOnly() is false when neither could be done,
// and the test should then skip.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const std::string& path) : m_path(path)
    {
        if (::geteuid() == 0) {
            if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0) {
                m_mounted = true;
                m_readOnly =
                    ::mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
            }
        } else {
            m_readOnly = ::chmod(path.c_str(), 0555) == 0;
        }
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted) {
            ::umount(m_path.c_str());
        } else if (m_readOnly) {
            ::chmod(m_path.c_str(), 0755);
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool IsReadOnly() const { return m_readOnly; }
    // The words the system gives for a write refused there.
    const char* Reason() const { return m_mounted ? "Read-only file system" : "Permission denied"; }

private:
    std::string m_path;
    bool m_mounted = false;
    bool m_readOnly = false;
};
