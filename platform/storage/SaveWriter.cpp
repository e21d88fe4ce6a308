/*
 * Writes files on one background thread, started by the first Submit. Requests wait in m_queued,
 * Run takes them from the front, and results gather in m_outcomes until TakeOutcomes collects
 * them. The mutex guards this shared state but is released while a text is made and written. The
 * destructor lets the queue drain before it joins the thread.
 */
#include "platform/storage/SaveWriter.h"

#include "platform/storage/Files.h"

#include <algorithm>
#include <utility>

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

// Saving must not take the core from the frames: where they share one, the write waits for the frame.
// Anyone waiting for the writer is blocked, so the writer then has the core to itself.
void RunBelowTheFrames() {
#ifdef __linux__
    // A higher niceness means a lower priority; given a thread id, Linux applies it to that thread
    // alone.
    constexpr int kNiceness = 10;
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), kNiceness);
#endif
}

} // namespace

SaveWriter::SaveWriter() : SaveWriter(Files::WriteText) {}

SaveWriter::SaveWriter(WriteFunction write) : m_write(std::move(write)) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so that the writer cannot miss it between testing its condition and
        // going to sleep.
        m_stopping = true;
    }
    m_workChanged.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

std::uint64_t SaveWriter::Submit(std::filesystem::path path, std::string text) {
    return Submit(std::move(path), [text = std::move(text)]() mutable { return std::move(text); });
}

std::uint64_t SaveWriter::Submit(std::filesystem::path path, TextFunction makeText) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(m_mutex);
        ticket = ++m_lastTicket;
        // A newer text replaces one still waiting for the same path, whose ticket then gets no
        // outcome. A write already under way has left the queue and finishes first. This must come
        // before path is moved from.
        std::erase_if(m_queued, [&](const Request& queued) { return queued.Path == path; });
        m_queued.push_back(Request{ticket, std::move(path), std::move(makeText)});
    }
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Run(); });
    m_workChanged.notify_all();
    return ticket;
}

void SaveWriter::WaitUntilIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_writing && m_queued.empty(); });
}

bool SaveWriter::IsIdle() const {
    std::lock_guard lock(m_mutex);
    return !m_writing && m_queued.empty();
}

std::vector<SaveWriter::Outcome> SaveWriter::TakeOutcomes() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_outcomes, {});
}

void SaveWriter::Run() {
    RunBelowTheFrames();
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_workChanged.wait(lock, [this] { return !m_queued.empty() || m_stopping; });
        // Stopping still writes what was asked for: it is the player's latest city.
        if (m_queued.empty())
            return;
        Request request = std::move(m_queued.front());
        m_queued.erase(m_queued.begin());
        // Raised before the lock is released, so an empty queue is not taken for idle during the
        // write.
        m_writing = true;
        lock.unlock();
        // The text is made on this thread, so whatever the function captured must be usable from
        // here.
        const std::string text = request.MakeText();
        Status result = m_write(request.Path, text);
        std::optional<Files::FileStamp> stamp = result ? Files::Stamp(request.Path) : std::nullopt;
        lock.lock();
        m_writing = false;
        m_outcomes.push_back(
            Outcome{request.Ticket, std::move(request.Path), std::move(result), std::move(stamp)});
        // Waiters wake after the outcome is stored, so TakeOutcomes can return it at once.
        if (m_queued.empty())
            m_idle.notify_all();
    }
}

} // namespace platform
