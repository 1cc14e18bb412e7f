// SPDX-License-Identifier: MIT
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// A small file system of its own (tmpfs) mounted on a new folder, to see
// what a full disk does without filling a real one. Mounting needs root (or
// the right to mount); where it is refused IsOk() is false and Why() says
// why, for a test to skip with. Unmounted and removed when the object goes.
class SmallDisk
{
public:
    SmallDisk(const std::string& folder, unsigned kilobytes) : m_folder(folder)
    {
        if (::mkdir(folder.c_str(), 0755) != 0) {
            m_why = "cannot make " + folder + ": " + std::strerror(errno);
            return;
        }
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        if (::mount("drovana-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            m_why = "cannot mount a small file system on " + folder + ": " + std::strerror(errno);
            ::rmdir(folder.c_str());
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted) {
            ::umount2(m_folder.c_str(), MNT_DETACH);
            ::rmdir(m_folder.c_str());
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsOk() const { return m_mounted; }
    const std::string& Why() const { return m_why; }
    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    // Writes a file at path until the disk is full; true when it filled.
    static bool Fill(const std::string& path)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            return errno == ENOSPC;
        }
        const std::string block(4096, 'x');
        bool full = false;
        while (!full) {
            full = std::fwrite(block.data(), 1, block.size(), file) != block.size() || std::fflush(file) != 0;
        }
        const bool noSpace = errno == ENOSPC;
        std::fclose(file);
        return noSpace;
    }

private:
    std::string m_folder;
    std::string m_why;
    bool m_mounted = false;
};
