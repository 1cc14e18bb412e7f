// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Replaces a file's content so that a reader sees either the old file or the
// whole new one, never a part, even if the program or the machine stops half
// way: the bytes go to a new file in the same folder, are flushed to the disk,
// and that file is then renamed over the old one.
class AtomicFileWriter
{
public:
    // Answers false, leaving any file at path as it was and no temporary
    // file behind, when:
    //   - something other than a regular file is at path (a directory, a
    //     device, a FIFO);
    //   - the file at path is read-only: it has no write permission bit, or
    //     this process may not write it;
    //   - the temporary file cannot be created (missing or unwritable folder,
    //     parent that is not a folder), written, flushed or moved into place.
    // A symbolic link at path is followed: the file it names is replaced (or
    // made, when the link names no file yet) and the link stays. A replaced
    // file keeps its permission bits; a new one gets the usual ones (0666
    // less the umask).
    static bool Replace(const std::string& path, std::string_view contents);

    // The same, saying on false why, for the user: what could not be done
    // and the system's own text for the failing call (strerror), e.g.
    // "cannot create a file in /a/b: No such file or directory".
    static bool Replace(const std::string& path, std::string_view contents, std::string& problem);

    // The same for content written piece by piece (an encoder writing to a
    // descriptor): Open makes the temporary file beside path, the caller
    // writes to Descriptor(), and Commit flushes it and moves it into place.
    // Until Commit has answered true, Abandon or the destructor removes the
    // temporary file, so a cancelled or failed write leaves nothing behind.
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // The same checks as Replace; false, saying why, leaves nothing behind.
    bool Open(const std::string& path, std::string& problem);
    // The temporary file, open for writing; -1 when not open.
    int Descriptor() const { return m_fd; }
    bool Commit(std::string& problem);
    void Abandon();

    // From now on SIGINT, SIGTERM and SIGHUP first remove the temporary file
    // of every writer that is open, then end the process as they would have.
    // A signal that is ignored or has a handler already is left alone.
    static void RemoveTemporariesOnInterrupt();

private:
    int m_fd = -1;
    std::string m_target;
    std::string m_temporary;
    bool m_exists = false;
    unsigned m_mode = 0;
    // The temporary file's place in the list the signal handler reads; -1
    // when it is not listed.
    int m_listed = -1;
};
