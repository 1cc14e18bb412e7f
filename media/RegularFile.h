// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

// A file opened for reading only when it is a regular file. A named pipe
// would block open() until a writer came and a device could hand out
// endless data, so the path is checked before opening, opened without
// blocking, and checked again on the open descriptor (the path may have been
// swapped in between).
class RegularFile
{
public:
    enum class Status
    {
        Ok,
        Missing,
        NotRegular,
        Unreadable,
    };

    explicit RegularFile(const std::string& path);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    Status GetStatus() const { return m_status; }
    bool IsOpen() const { return m_status == Status::Ok; }
    // Why the file is not open, in a few words for the user; empty when open.
    const std::string& Reason() const { return m_reason; }
    // The open descriptor (still owned by this object), or -1.
    int Descriptor() const { return m_fd; }

    // Reads the whole file into bytes; false (with Reason set) when it cannot
    // or when the file is larger than maxBytes.
    bool ReadAll(std::string& bytes, std::size_t maxBytes);

private:
    void Refuse(Status status, const std::string& reason);

    int m_fd = -1;
    Status m_status = Status::Ok;
    std::string m_reason;
};
