// SPDX-License-Identifier: MIT
#pragma once

#include <jack/jack.h>

#include <memory>
#include <string>
#include <sys/types.h>

// Holds the machine's lock on JACK for the tests while it lives. JACK keeps
// one registry of shared memory for all its servers and clients of a user,
// which a server starting rewrites: a client of another server reading it
// then dies of a bus error. Test processes take turns with JACK (flock on
// a file in the temporary folder); everything else runs side by side.
class JackTestLock
{
public:
    JackTestLock();
    ~JackTestLock();
    JackTestLock(const JackTestLock&) = delete;
    JackTestLock& operator=(const JackTestLock&) = delete;

private:
    int m_fd = -1;
};

// A JACK server of the test's own: `jackd -d dummy -r 48000 -p 256` (no
// sound card), under a server name unique to this process, made the
// default for every client this process opens (JACK_DEFAULT_SERVER), so
// tests running side by side never share one.
class JackServer
{
public:
    static constexpr unsigned kRate = 48000;
    static constexpr unsigned kPeriod = 256;

    // Where jackd is, empty when it is not installed.
    static std::string FindJackd();

    // Starts the server and waits until a client can connect. False with
    // problem set when it did not come up.
    bool Start(std::string& problem);
    void Stop();
    ~JackServer() { Stop(); }
    const std::string& GetName() const { return m_name; }

private:
    std::unique_ptr<JackTestLock> m_lock;
    pid_t m_pid = -1;
    jack_client_t* m_ready = nullptr;
    std::string m_name;
};
