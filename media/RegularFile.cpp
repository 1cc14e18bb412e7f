// SPDX-License-Identifier: MIT
#include "RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Opens a path for reading only if it is a regular file, and records a status and a reason when it
// is not. The constructor checks the path, opens it and checks the descriptor. The first step that
// fails goes through Refuse, which closes the descriptor and stores status and reason together, so
// an Ok status means an open descriptor. ReadAll relies on that and refuses in the same way, so
// after one failed read the object counts as not open.
const char* const kNotRegular = "is not a regular file (a folder, pipe or device)";
} // namespace

RegularFile::RegularFile(const std::string& path)
{
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) {
        // One copy of errno, so that status and text describe the same error. ENOTDIR counts as
        // missing too: part of the path is not a folder.
        const int error = errno;
        Refuse(error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Unreadable, std::strerror(error));
        return;
    }
    if (!S_ISREG(info.st_mode)) {
        Refuse(Status::NotRegular, kNotRegular);
        return;
    }
    // O_NOCTTY keeps a terminal swapped in at this path from becoming the controlling one;
    // O_CLOEXEC keeps the descriptor out of programs started later.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        Refuse(error == ENOENT ? Status::Missing : Status::Unreadable, std::strerror(error));
        return;
    }
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Refuse(Status::NotRegular, kNotRegular);
        return;
    }
    // Reads of a regular file never wait; blocking mode keeps them whole.
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
    }
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void RegularFile::Refuse(Status status, const std::string& reason)
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Keeps the destructor from closing the same number again.
        m_fd = -1;
    }
    m_status = status;
    m_reason = reason;
}

bool RegularFile::ReadAll(std::string& bytes, std::size_t maxBytes)
{
    if (!IsOpen()) {
        return false;
    }
    struct stat info{};
    if (::fstat(m_fd, &info) != 0) {
        Refuse(Status::Unreadable, std::strerror(errno));
        return false;
    }
    // Compared before the buffer is allocated, so maxBytes also bounds the memory asked for.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        Refuse(Status::Unreadable, "is too large (" + std::to_string(info.st_size) + " bytes)");
        return false;
    }
    try {
        bytes.assign(static_cast<std::size_t>(info.st_size), '\0');
    } catch (const std::bad_alloc&) {
        Refuse(Status::Unreadable, "does not fit in memory");
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(m_fd, &bytes[done], bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            Refuse(Status::Unreadable, std::strerror(errno));
            return false;
        }
        if (got == 0) {
            break; // shrank while being read: keep what was there
        }
        done += static_cast<std::size_t>(got);
    }
    // Cuts off the zeros that were never overwritten: 100 bytes expected and 60 read leaves 60.
    bytes.resize(done);
    return true;
}
