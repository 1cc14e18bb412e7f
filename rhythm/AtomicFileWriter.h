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
    // A symbolic link at path is followed: the file it names is replaced and
    // the link stays. A replaced file keeps its permission bits; a new one
    // gets the usual ones (0666 less the umask).
    static bool Replace(const std::string& path, std::string_view contents);

    // The same, saying on false why, for the user: what could not be done
    // and the system's own text for the failing call (strerror), e.g.
    // "cannot create a file in /a/b: No such file or directory".
    static bool Replace(const std::string& path, std::string_view contents, std::string& problem);
};
