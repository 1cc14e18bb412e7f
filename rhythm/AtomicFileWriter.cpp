// SPDX-License-Identifier: MIT
#include "AtomicFileWriter.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr mode_t kNewFileMode = 0666; // less the umask, as for any new file
constexpr mode_t kAnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
constexpr int kTemporaryNameAttempts = 64;
// As many links as the system follows in one path (Linux's limit).
constexpr int kMaxLinkHops = 40;

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What failed, with the system's text for errno as it is now.
std::string Failure(const std::string& what)
{
    return what + ": " + std::strerror(errno);
}

bool Refuse(const std::string& what, std::string& problem)
{
    problem = Failure(what);
    return false;
}

// Follows the link at path, and the links it leads to, to the name that is
// not there: the file to create. Relative links count from their own folder.
bool FollowDanglingLink(const std::string& path, std::string& target, std::string& problem)
{
    target = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info = {};
        if (::lstat(target.c_str(), &info) != 0) {
            return errno == ENOENT ? true : Refuse("cannot follow the link", problem);
        }
        if (!S_ISLNK(info.st_mode)) {
            // Made meanwhile: not a dangling link any more.
            errno = EEXIST;
            return Refuse("cannot follow the link", problem);
        }
        std::string next(PATH_MAX, '\0');
        const ssize_t length = ::readlink(target.c_str(), next.data(), next.size());
        if (length < 0 || static_cast<std::size_t>(length) >= next.size()) {
            if (length >= 0) {
                errno = ENAMETOOLONG;
            }
            return Refuse("cannot follow the link", problem);
        }
        next.resize(static_cast<std::size_t>(length));
        target = next.front() == '/' ? next : FolderOf(target) + "/" + next;
    }
    errno = ELOOP;
    return Refuse("cannot follow the link", problem);
}

// Finds out what the new file will replace. Answers false, saying why, when
// the path cannot be written as a regular file; `exists` and `mode` describe
// the file to be replaced, `target` is the path to rename onto (links
// resolved).
bool InspectTarget(const std::string& path, std::string& target, bool& exists, mode_t& mode, std::string& problem)
{
    target = path;
    exists = false;
    struct stat info = {};
    if (::lstat(path.c_str(), &info) != 0) {
        // Nothing there yet is fine; any other failure (a parent that is a
        // file, a folder we may not search) is not.
        if (errno == ENOENT) {
            return true;
        }
        problem = Failure("cannot reach the file");
        return false;
    }
    if (S_ISLNK(info.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (resolved == nullptr) {
            // A link to a file that is not there yet: that file is made.
            return errno == ENOENT ? FollowDanglingLink(path, target, problem)
                                   : Refuse("cannot follow the link", problem);
        }
        target = resolved;
        std::free(resolved);
        if (::stat(target.c_str(), &info) != 0) {
            problem = Failure("cannot follow the link");
            return false;
        }
    }
    if (S_ISDIR(info.st_mode)) {
        problem = "it is a folder";
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "it is not a regular file";
        return false;
    }
    // Root may write anything, so a file with no write bit at all is taken
    // as read-only by intent, whoever runs the program.
    if ((info.st_mode & kAnyWriteBit) == 0) {
        problem = "the file is read-only";
        return false;
    }
    if (::access(target.c_str(), W_OK) != 0) {
        problem = Failure("cannot write the file");
        return false;
    }
    exists = true;
    mode = info.st_mode & 0777;
    return true;
}

// The temporary files of the writers open now, for a signal handler to
// remove: fixed places claimed and given back with atomics, so that the
// handler reads them with no lock and no allocation. A writer that finds no
// free place (more than kPendingPlaces open at once) goes unlisted.
constexpr int kPendingPlaces = 16;
enum PendingState : int
{
    kFree,
    kFilling,
    kListed,
};
struct PendingTemporary
{
    std::atomic<int> state{kFree};
    char path[PATH_MAX] = {};
};
PendingTemporary g_pending[kPendingPlaces];
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the list");

int ListTemporary(const std::string& path)
{
    if (path.size() >= PATH_MAX) {
        return -1;
    }
    for (int place = 0; place < kPendingPlaces; ++place) {
        int expected = kFree;
        if (g_pending[place].state.compare_exchange_strong(expected, kFilling)) {
            std::memcpy(g_pending[place].path, path.c_str(), path.size() + 1);
            g_pending[place].state.store(kListed);
            return place;
        }
    }
    return -1;
}

void UnlistTemporary(int& place)
{
    if (place >= 0) {
        g_pending[place].state.store(kFree);
        place = -1;
    }
}

extern "C" void RemoveTemporariesAndEnd(int signal)
{
    const int saved = errno;
    for (PendingTemporary& pending : g_pending) {
        if (pending.state.load() == kListed) {
            ::unlink(pending.path);
        }
    }
    errno = saved;
    // The handler was reset to the default on entry: once this returns, the
    // signal ends the process as it would have without the handler.
    ::raise(signal);
}

int CreateTemporary(const std::string& target, std::string& temporary, int& listed)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device seed;
    std::minstd_rand random(seed());
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    const std::string stem = FolderOf(target) + "/." + NameOf(target) + ".";
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporary = stem;
        for (int i = 0; i < 8; ++i) {
            temporary += kLetters[pick(random)];
        }
        temporary += ".tmp";
        // Listed before it exists: a signal right after the open must find it.
        listed = ListTemporary(temporary);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, kNewFileMode);
        if (fd >= 0) {
            return fd;
        }
        const int error = errno;
        UnlistTemporary(listed);
        errno = error;
        if (error != EEXIST) {
            return -1;
        }
    }
    return -1;
}

bool WriteAll(int fd, std::string_view contents)
{
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t done = ::write(fd, contents.data() + written, contents.size() - written);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            if (done == 0) {
                errno = EIO; // nothing written and no reason given
            }
            return false;
        }
        written += static_cast<std::size_t>(done);
    }
    return true;
}

// Makes the rename itself durable. The new content is in place whatever this
// answers, so a failure here is not reported.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool AtomicFileWriter::Replace(const std::string& path, std::string_view contents)
{
    std::string problem;
    return Replace(path, contents, problem);
}

bool AtomicFileWriter::Replace(const std::string& path, std::string_view contents, std::string& problem)
{
    AtomicFileWriter writer;
    if (!writer.Open(path, problem)) {
        return false;
    }
    if (!WriteAll(writer.Descriptor(), contents)) {
        problem = Failure("cannot write the file");
        return false;
    }
    return writer.Commit(problem);
}

AtomicFileWriter::~AtomicFileWriter()
{
    Abandon();
}

bool AtomicFileWriter::Open(const std::string& path, std::string& problem)
{
    Abandon();
    if (path.empty()) {
        problem = "no file name was given";
        return false;
    }
    mode_t mode = 0;
    if (!InspectTarget(path, m_target, m_exists, mode, problem)) {
        return false;
    }
    m_mode = mode;
    m_fd = CreateTemporary(m_target, m_temporary, m_listed);
    if (m_fd < 0) {
        problem = Failure("cannot create a file in " + FolderOf(m_target));
        return false;
    }
    if (m_exists && ::fchmod(m_fd, static_cast<mode_t>(m_mode)) != 0) {
        problem = Failure("cannot give the new file the old one's permissions");
        Abandon();
        return false;
    }
    return true;
}

bool AtomicFileWriter::Commit(std::string& problem)
{
    if (m_fd < 0) {
        problem = "the file was not opened";
        return false;
    }
    // The first failing step is the one reported; the close still runs.
    bool ok = true;
    if (::fsync(m_fd) != 0) {
        problem = Failure("cannot write the file to the disk");
        ok = false;
    }
    if (::close(m_fd) != 0 && ok) {
        problem = Failure("cannot write the file to the disk");
        ok = false;
    }
    m_fd = -1;
    if (ok && ::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        problem = Failure("cannot put the new file in place of the old one");
        ok = false;
    }
    if (!ok) {
        ::unlink(m_temporary.c_str());
    }
    UnlistTemporary(m_listed);
    m_temporary.clear();
    if (ok) {
        SyncFolder(FolderOf(m_target));
    }
    return ok;
}

void AtomicFileWriter::Abandon()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    UnlistTemporary(m_listed);
}

void AtomicFileWriter::RemoveTemporariesOnInterrupt()
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current = {};
        // A signal ignored (nohup) or handled by someone else is left so.
        if (::sigaction(signal, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) != 0 ||
            current.sa_handler != SIG_DFL) {
            continue;
        }
        struct sigaction action = {};
        action.sa_handler = RemoveTemporariesAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}
