#pragma once

#include "platform/storage/Files.h"
#include "platform/storage/Status.h"

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform {

// Writes files on one worker thread, so that the frame asking for a save does not wait for the disk (the
// atomic replace syncs twice). At most one write runs at a time; a request made while one runs waits for
// it, and a newer request for the same file replaces a waiting one, so the newest content always wins and
// none is written twice. Waiting requests for different files are written in the order they came. One
// thread submits and collects; the worker starts with the first request and is joined by the destructor
// after the last queued write.
class SaveWriter {
public:
    using WriteFunction = std::function<Status(const std::filesystem::path&, std::string_view)>;
    // Makes the text on the worker, so that the frame that asks for a save does not format it either.
    using TextFunction = std::function<std::string()>;

    struct Outcome {
        std::uint64_t Ticket = 0;
        std::filesystem::path Path;
        Status Result = Status::Ok();
        // The file as the write left it, taken on the worker right after a successful write.
        std::optional<Files::FileStamp> Stamp;
    };

    // Files::WriteText by default; tests pass their own to control the worker.
    SaveWriter();
    explicit SaveWriter(WriteFunction write);
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues the text to replace the file's content; returns the request's ticket (rising from 1). A
    // queued request for the same file that has not started yet is dropped and never reports an outcome.
    std::uint64_t Submit(std::filesystem::path path, std::string text);
    std::uint64_t Submit(std::filesystem::path path, TextFunction makeText);
    // Blocks until nothing is queued or running.
    void WaitUntilIdle();
    bool IsIdle() const;
    // The outcomes of the writes finished since the last call, oldest first.
    std::vector<Outcome> TakeOutcomes();

private:
    struct Request {
        std::uint64_t Ticket = 0;
        std::filesystem::path Path;
        TextFunction MakeText;
    };

    void Run();

    WriteFunction m_write;
    mutable std::mutex m_mutex;
    std::condition_variable m_workChanged;
    std::condition_variable m_idle;
    // Oldest first, at most one per file.
    std::vector<Request> m_queued;
    bool m_writing = false;
    bool m_stopping = false;
    std::uint64_t m_lastTicket = 0;
    std::vector<Outcome> m_outcomes;
    std::thread m_thread;
};

} // namespace platform
