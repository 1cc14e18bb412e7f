// SPDX-License-Identifier: MIT
#include "AtomicFileWriter.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// 26 bytes against the 8 of kNew, so new bytes laid over the old ones without cutting the file
// short would leave a tail and fail the comparison with kNew.
const std::string kOld = "1\r\n250\r\n1\r\n1\r\n0\r\n-1\r\n255\r\n";
const std::string kNew = "2\r\n120\r\n";

// Uses lstat so that a symbolic link answers its own mode and not its target's; the S_ISLNK checks
// below rest on that. A path that cannot be examined answers 0, which no existing file has, since
// the type bits are part of the mode.
mode_t ModeOf(const std::string& path)
{
    struct stat info = {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

class AtomicFileWriterTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests use the folder without
    // checking it again.
    void SetUp() override { ASSERT_TRUE(m_folder.IsOk()); }
    TempFolder m_folder;
};

TEST_F(AtomicFileWriterTest, ReplacesContentKeepsModeAndLeavesNoTemporary)
{
    const std::string path = m_folder.Path("rhythm.dv");
    ASSERT_TRUE(WriteBytes(path, kOld));
    // 0640 is neither the 0644 a new file gets under a mask of 022 nor the 0600 of a typical
    // temporary, so finding it afterwards means the mode was carried over from the old file.
    ASSERT_EQ(0, ::chmod(path.c_str(), 0640));
    ASSERT_TRUE(AtomicFileWriter::Replace(path, kNew));
    EXPECT_EQ(kNew, ReadBytes(path));
    EXPECT_EQ(static_cast<mode_t>(0640), ModeOf(path) & 0777);
    EXPECT_EQ(std::set<std::string>{"rhythm.dv"}, m_folder.Entries());
}

TEST_F(AtomicFileWriterTest, NewFileGetsTheUsualMode)
{
    // The mask belongs to the whole process and comes from the environment. Setting it makes the
    // expected mode fixed: 0666 without 022 is 0644. It is put back before the first ASSERT, which
    // would leave the function on failure.
    const mode_t mask = ::umask(022);
    const std::string path = m_folder.Path("fresh.dv");
    const bool written = AtomicFileWriter::Replace(path, kNew);
    ::umask(mask);
    ASSERT_TRUE(written);
    EXPECT_EQ(kNew, ReadBytes(path));
    EXPECT_EQ(static_cast<mode_t>(0644), ModeOf(path) & 0777);
    EXPECT_EQ(std::set<std::string>{"fresh.dv"}, m_folder.Entries());
}

TEST_F(AtomicFileWriterTest, WritesThroughSymbolicLink)
{
    const std::string target = m_folder.Path("real.dv");
    const std::string link = m_folder.Path("link.dv");
    ASSERT_TRUE(WriteBytes(target, kOld));
    // The relative target counts from the link's own folder, not from the working directory of the
    // test.
    ASSERT_EQ(0, ::symlink("real.dv", link.c_str()));
    ASSERT_TRUE(AtomicFileWriter::Replace(link, kNew));
    // Renaming a temporary onto the link's path would put a regular file in the link's place and
    // leave real.dv with the old bytes.
    EXPECT_TRUE(S_ISLNK(ModeOf(link)));
    EXPECT_EQ(kNew, ReadBytes(target));
    EXPECT_EQ((std::set<std::string>{"link.dv", "real.dv"}), m_folder.Entries());
}

// A link whose file is not there yet (an export target made ahead, or a
// file moved away) is written through like any other: the file it names is
// created and the link stays; through a chain of links too. A link into a
// folder that is not there, or a loop of links, fails saying why.
TEST_F(AtomicFileWriterTest, WritesThroughADanglingLinkByCreatingTheFileItNames)
{
    ASSERT_EQ(0, ::mkdir(m_folder.Path("out").c_str(), 0755));
    struct Case
    {
        const char* link;
        std::vector<std::pair<std::string, std::string>> links; // name -> what it points to
        std::string created;                                     // "" when the write fails
        std::string reason;
    };
    // Each target is resolved against the folder of the link that holds it: first.wav leads to
    // out/second.wav, whose "c.wav" then means out/c.wav and not a c.wav beside first.wav. The
    // cases share one folder, so their link names must differ.
    const Case cases[] = {
        {"relative.wav", {{"relative.wav", "out/a.wav"}}, "out/a.wav", ""},
        {"absolute.wav", {{"absolute.wav", m_folder.Path("out/b.wav")}}, "out/b.wav", ""},
        {"first.wav", {{"first.wav", "out/second.wav"}, {"out/second.wav", "c.wav"}}, "out/c.wav", ""},
        {"nowhere.wav", {{"nowhere.wav", "missing/d.wav"}}, "", "/missing: No such file or directory"},
        {"loop.wav", {{"loop.wav", "loop2.wav"}, {"loop2.wav", "loop.wav"}}, "",
         "cannot follow the link: Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        for (const auto& [name, to] : c.links) {
            ASSERT_EQ(0, ::symlink(to.c_str(), m_folder.Path(name).c_str())) << name;
        }
        std::string problem;
        const bool written = AtomicFileWriter::Replace(m_folder.Path(c.link), kNew, problem);
        EXPECT_EQ(written, !c.created.empty()) << c.link << ": " << problem;
        // Checked for failed writes too: a link that leads nowhere must not be replaced by a file.
        EXPECT_TRUE(S_ISLNK(ModeOf(m_folder.Path(c.link)))) << c.link;
        if (written) {
            EXPECT_EQ(kNew, ReadBytes(m_folder.Path(c.created))) << c.link;
            EXPECT_EQ(kNew, ReadBytes(m_folder.Path(c.link))) << c.link;
        } else {
            // Compares the end only, as the temporary folder's path may come first. The size check
            // must stay in front: with a shorter problem the subtraction would wrap around and
            // compare would throw.
            EXPECT_TRUE(problem.size() >= c.reason.size() &&
                        problem.compare(problem.size() - c.reason.size(), c.reason.size(), c.reason) == 0)
                << c.link << ": " << problem;
        }
    }
    // No temporary file anywhere.
    EXPECT_EQ((std::set<std::string>{"absolute.wav", "first.wav", "loop.wav", "loop2.wav", "nowhere.wav", "out",
                                     "relative.wav"}),
              m_folder.Entries());
    EXPECT_EQ((std::set<std::string>{"a.wav", "b.wav", "c.wav", "second.wav"}), m_folder.Entries(m_folder.Path("out")));
}

// Caps the size of files this process may write, so that a write fails part
// way even for root; SIGXFSZ is ignored meanwhile so the write answers EFBIG
// instead of ending the process.
class FileSizeCap
{
public:
    // The signal is ignored before the limit drops, so no write can meet the cap with the default
    // action in place. Only the soft limit is lowered; the hard one stays, which lets a process
    // without privileges raise the limit again.
    explicit FileSizeCap(rlim_t bytes)
    {
        m_ok = ::getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit capped = m_saved;
        capped.rlim_cur = bytes;
        m_ok = m_ok && ::setrlimit(RLIMIT_FSIZE, &capped) == 0;
    }
    // Goes in reverse: the limit is lifted first, and only then does the signal get its old
    // handler back.
    ~FileSizeCap()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // Must be checked before relying on the cap; without it the long write would simply succeed.
    bool IsOk() const { return m_ok; }

private:
    rlimit m_saved = {};
    void (*m_oldHandler)(int) = SIG_DFL;
    bool m_ok = false;
};

TEST_F(AtomicFileWriterTest, WriteFailingPartWayKeepsOldFileAndRemovesTemporary)
{
    const std::string path = m_folder.Path("rhythm.dv");
    // Written before the cap is set, since these 26 bytes would not fit under 16.
    ASSERT_TRUE(WriteBytes(path, kOld));
    const std::string longer(4096, '7');
    bool written = true;
    std::string problem;
    {
        // The block ends the cap before the checks, so that test output going to a file is not cut
        // off by it as well. An ASSERT that leaves early lifts it through the destructor.
        FileSizeCap cap(16);
        ASSERT_TRUE(cap.IsOk());
        written = AtomicFileWriter::Replace(path, longer, problem);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(problem, "cannot write the file: File too large");
    EXPECT_EQ(kOld, ReadBytes(path));
    EXPECT_EQ(std::set<std::string>{"rhythm.dv"}, m_folder.Entries());
}

struct FailureCase
{
    // Also becomes the last part of the test's name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    bool needsPermissionChecks; // root writes regardless of permission bits
    // Prepares the folder; answers the path to save to and the file whose
    // bytes must survive ("" when there is none).
    std::function<void(const TempFolder&, std::string& path, std::string& survivor)> setUp;
    // How the reason for the user ends (a folder's name may come before it).
    std::string reason;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside FailureCase; without
// it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class AtomicFileWriterFails : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(AtomicFileWriterFails, AnswersFalseAndLeavesOldFile)
{
    const FailureCase& c = GetParam();
    if (c.needsPermissionChecks && RunningAsRoot()) {
        GTEST_SKIP() << "running as root, which writes into folders whatever their permission bits say";
    }
    TempFolder folder;
    ASSERT_TRUE(folder.IsOk());
    std::string path;
    std::string survivor;
    c.setUp(folder, path, survivor);
    // An ASSERT inside setUp returns from that function only, so a failed preparation has to be
    // caught here.
    ASSERT_FALSE(HasFatalFailure());
    // Taken after setUp, so it holds what the case itself put there.
    const std::set<std::string> before = folder.Entries();
    const mode_t survivorMode = survivor.empty() ? 0 : ModeOf(survivor);

    std::string problem;
    EXPECT_FALSE(AtomicFileWriter::Replace(path, kNew, problem));
    EXPECT_TRUE(problem.size() >= c.reason.size() &&
                problem.compare(problem.size() - c.reason.size(), c.reason.size(), c.reason) == 0)
        << problem;

    EXPECT_EQ(before, folder.Entries()) << "nothing added or removed";
    if (!survivor.empty()) {
        EXPECT_EQ(kOld, ReadBytes(survivor));
        EXPECT_EQ(survivorMode, ModeOf(survivor));
        // A survivor in a sub-folder: nothing may be left beside it either.
        const std::string parent = survivor.substr(0, survivor.rfind('/'));
        // Entries lists one level only, so a sub-folder needs its own look. The cases that put a
        // survivor there place that single file in it, hence 1.
        if (parent != folder.Root()) {
            EXPECT_EQ(1u, folder.Entries(parent).size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AtomicFileWriterFails,
    ::testing::Values(
        FailureCase{"PathIsFolder", false,
                    [](const TempFolder& f, std::string& path, std::string& survivor) {
                        path = f.Path("folder.dv");
                        ASSERT_EQ(0, ::mkdir(path.c_str(), 0755));
                        // A file inside shows that the folder is neither replaced nor emptied.
                        survivor = path + "/inside.dv";
                        ASSERT_TRUE(WriteBytes(survivor, kOld));
                    }, "it is a folder"},
        FailureCase{"ParentIsRegularFile", false,
                    [](const TempFolder& f, std::string& path, std::string& survivor) {
                        survivor = f.Path("plain.dv");
                        ASSERT_TRUE(WriteBytes(survivor, kOld));
                        path = survivor + "/rhythm.dv";
                    }, "cannot reach the file: Not a directory"},
        FailureCase{"ReadOnlyFile", false,
                    [](const TempFolder& f, std::string& path, std::string& survivor) {
                        path = survivor = f.Path("locked.dv");
                        ASSERT_TRUE(WriteBytes(path, kOld));
                        // A rename asks for write permission on the folder, not on the file, so it
                        // would replace this one without complaint. The case runs as root too,
                        // where opening for writing succeeds: the refusal has to come from the
                        // mode bits.
                        ASSERT_EQ(0, ::chmod(path.c_str(), 0444));
                    }, "the file is read-only"},
        FailureCase{"ReadOnlyFileBehindLink", false,
                    [](const TempFolder& f, std::string& path, std::string& survivor) {
                        survivor = f.Path("locked.dv");
                        ASSERT_TRUE(WriteBytes(survivor, kOld));
                        ASSERT_EQ(0, ::chmod(survivor.c_str(), 0444));
                        path = f.Path("link.dv");
                        // The link's own mode says nothing about the target, so the link must be
                        // followed before the check for read-only.
                        ASSERT_EQ(0, ::symlink("locked.dv", path.c_str()));
                    }, "the file is read-only"},
        FailureCase{"MissingFolder", false,
                    [](const TempFolder& f, std::string& path, std::string&) { path = f.Path("none/rhythm.dv"); }, "/none: No such file or directory"},
        FailureCase{"FifoAtPath", false,
                    [](const TempFolder& f, std::string& path, std::string&) {
                        path = f.Path("pipe.dv");
                        // A plain open for writing would wait for a reader that never comes, so
                        // the kind of file has to be found out without one.
                        ASSERT_EQ(0, ::mkfifo(path.c_str(), 0600));
                    }, "it is not a regular file"},
        FailureCase{"EmptyPath", false, [](const TempFolder&, std::string& path, std::string&) { path.clear(); }, "no file name was given"},
        FailureCase{"FolderWithoutWritePermission", true,
                    [](const TempFolder& f, std::string& path, std::string& survivor) {
                        const std::string sub = f.Path("shut");
                        ASSERT_EQ(0, ::mkdir(sub.c_str(), 0755));
                        path = survivor = sub + "/rhythm.dv";
                        ASSERT_TRUE(WriteBytes(path, kOld));
                        // Closed only after the file is in it. 0555 still allows listing and
                        // entering, which the checks on the survivor need.
                        ASSERT_EQ(0, ::chmod(sub.c_str(), 0555));
                    }, "/shut: Permission denied"},
        FailureCase{"NewFileInFolderWithoutWritePermission", true,
                    [](const TempFolder& f, std::string& path, std::string&) {
                        const std::string sub = f.Path("shut");
                        ASSERT_EQ(0, ::mkdir(sub.c_str(), 0555));
                        path = sub + "/rhythm.dv";
                    }, "/shut: Permission denied"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

} // namespace
