// SPDX-License-Identifier: MIT
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

// A named pipe in place of a file, for code that must refuse it. Opening a
// pipe for reading waits for a writer; should the code under test do that,
// the armed watchdog plays the writer after a few seconds, so that the test
// fails (Disarm answers true) instead of hanging.
class PipeWatchdog
{
public:
    explicit PipeWatchdog(std::string path, std::chrono::milliseconds limit = std::chrono::seconds(5))
        : m_path(std::move(path)), m_limit(limit), m_made(::mkfifo(m_path.c_str(), 0600) == 0)
    {
    }
    ~PipeWatchdog() { Disarm(); }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    bool IsMade() const { return m_made; }

    void Arm()
    {
        m_stop = false;
        m_released = false;
        m_thread = std::thread([this] { Watch(); });
    }

    // Stops watching; answers whether a reader had to be let go.
    bool Disarm()
    {
        if (m_thread.joinable()) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_stop = true;
            }
            m_wake.notify_all();
            m_thread.join();
        }
        return m_released;
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (m_wake.wait_for(lock, m_limit, [this] { return m_stop; })) {
            return;
        }
        m_released = true;
        // Open and close the writing end until the reader is done: each
        // round lets a waiting open() return and the reads that follow end.
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(50), [this] { return m_stop; })) {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    std::string m_path;
    std::chrono::milliseconds m_limit;
    bool m_made;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};
