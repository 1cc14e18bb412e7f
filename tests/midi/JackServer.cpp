// SPDX-License-Identifier: MIT
#include "JackServer.h"

#include <jack/jack.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Runs a private jackd for the tests and keeps test processes from using JACK at the same time.
// Start finds the program on the PATH, takes the lock, names the server through the environment,
// spawns it and tries to connect until a client gets in. That client, the process id and the lock
// are then held until Stop, which gives them up in that order. The failure paths in Start release
// the lock too, so another process can take its turn.
extern char** environ;

namespace {

void Quiet(const char*) {}

} // namespace

JackTestLock::JackTestLock()
{
    // The lock belongs to the open file, so a descriptor inherited by jackd could keep it held
    // after this process died; O_CLOEXEC prevents that.
    m_fd = open("/tmp/drovana-jack-tests.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
        // Blocks until the process holding the lock lets go.
        flock(m_fd, LOCK_EX);
    }
}

JackTestLock::~JackTestLock()
{
    if (m_fd >= 0) {
        flock(m_fd, LOCK_UN);
        close(m_fd);
    }
}

std::string JackServer::FindJackd()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    size_t from = 0;
    // The bound includes the size so that an empty last entry is still tried: "/usr/bin:" has size
    // 9 and the second round starts at 9. An empty entry means the current folder.
    while (from <= dirs.size()) {
        const size_t to = dirs.find(':', from);
        const std::string dir = dirs.substr(from, to == std::string::npos ? std::string::npos : to - from);
        const std::string candidate = (dir.empty() ? "." : dir) + "/jackd";
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (to == std::string::npos) {
            break;
        }
        from = to + 1;
    }
    return "";
}

bool JackServer::Start(std::string& problem)
{
    const std::string jackd = FindJackd();
    if (jackd.empty()) {
        problem = "jackd is not installed";
        return false;
    }
    m_lock = std::make_unique<JackTestLock>();
    m_name = "drovana-test-" + std::to_string(getpid());
    setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
    // No D-Bus device reservation on a machine without a session bus.
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    const std::string rate = std::to_string(kRate);
    const std::string period = std::to_string(kPeriod);
    std::vector<std::string> args = {jackd, "-n", m_name, "-d", "dummy", "-r", rate, "-p", period};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        // These pointers lead into the strings of args, which must stay unchanged until
        // posix_spawn has returned.
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Its chatter stays out of the test's output.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // File actions run in the order added, so stderr becomes a copy of stdout once that leads to
    // /dev/null.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const int spawned = posix_spawn(&m_pid, jackd.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // Keeps Stop from signalling a process that was never started.
        m_pid = -1;
        problem = "jackd could not be started";
        m_lock.reset();
        return false;
    }
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);
    // Up when a client can connect; a server that exits is not waited for.
    for (int attempt = 0; attempt < 400; ++attempt) {
        int status = 0;
        // WNOHANG makes this return 0 while jackd runs. Once it has exited, the call reaps it, and
        // its id must be forgotten because the system may reuse it.
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            problem = "jackd exited at start";
            m_lock.reset();
            return false;
        }
        jack_status_t jackStatus{};
        // The client that found it up stays connected till the end: one
        // closing while the next connects makes this server fail the
        // newcomer now and then.
        m_ready = jack_client_open(("ready-" + std::to_string(getpid())).c_str(), JackNoStartServer, &jackStatus);
        if (m_ready != nullptr) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    problem = "jackd did not accept clients";
    Stop();
    return false;
}

void JackServer::Stop()
{
    if (m_ready != nullptr) {
        jack_client_close(m_ready);
        m_ready = nullptr;
    }
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        // Waits for the exit, so the lock is not released while this server still runs. A second
        // Stop finds nothing left to do.
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }
    m_lock.reset();
}
