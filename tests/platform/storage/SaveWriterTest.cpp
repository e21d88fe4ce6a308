/*
 * Tests a writer that saves text on a worker thread and reports each finished write as an outcome
 * with a ticket. One test writes a real file; the others pass in HeldDisk, whose first write
 * blocks, so that further requests pile up at a known moment. The usual order is submit, wait for
 * the first write, submit more, release, wait until idle, and only then compare what was written
 * and which tickets came back.
 */
#include "platform/storage/SaveWriter.h"

#include "platform/storage/Files.h"
#include "support/TempFolder.h"

#include <atomic>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Stands in for the disk: records every write and holds the first one until released, so a test can
// queue requests while a write is known to be running.
class HeldDisk {
public:
    // The returned function uses this object from the worker thread, so a HeldDisk must be
    // declared before the writer that gets it.
    SaveWriter::WriteFunction Function() {
        return [this](const fs::path&, std::string_view text) {
            // exchange gives true to the first caller only, so later writes pass straight through.
            if (m_isFirst.exchange(false)) {
                m_firstStarted.set_value();
                // Waits before taking the mutex, so Written can still be called during the held
                // write.
                m_release.get_future().wait();
            }
            std::lock_guard lock(m_mutex);
            m_written.emplace_back(text);
            return text == "bad" ? Status::Error("disk full") : Status::Ok();
        };
    }
    // Call this and Release at most once per object, because a second get_future or set_value on
    // the same promise throws.
    void WaitForFirstWrite() { m_firstStarted.get_future().wait(); }
    void Release() { m_release.set_value(); }
    std::vector<std::string> Written() {
        std::lock_guard lock(m_mutex);
        return m_written;
    }

private:
    std::atomic<bool> m_isFirst{true};
    std::promise<void> m_firstStarted;
    std::promise<void> m_release;
    std::mutex m_mutex;
    std::vector<std::string> m_written;
};

std::vector<std::uint64_t> Tickets(const std::vector<SaveWriter::Outcome>& outcomes) {
    std::vector<std::uint64_t> tickets;
    for (const SaveWriter::Outcome& outcome : outcomes)
        tickets.push_back(outcome.Ticket);
    return tickets;
}

TEST(SaveWriterTest, WritesTheFileAtomicallyWithAByteOrderMarkAndReportsIt) {
    test_support::TempFolder folder;
    const fs::path file = folder / "Game1.json";
    SaveWriter writer;
    EXPECT_TRUE(writer.IsIdle());
    const std::uint64_t ticket = writer.Submit(file, "{}");
    writer.WaitUntilIdle();

    const std::vector<SaveWriter::Outcome> outcomes = writer.TakeOutcomes();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].Ticket, ticket);
    EXPECT_EQ(outcomes[0].Path, file);
    EXPECT_TRUE(outcomes[0].Result.IsOk()) << outcomes[0].Result.Message();
    EXPECT_EQ(Files::ReadText(file).ValueOr("<unreadable>"), "{}");
    EXPECT_EQ(outcomes[0].Stamp, Files::Stamp(file)) << "the file as the write left it";
    // The finished file is alone in the folder, so no temporary file is left behind.
    EXPECT_EQ(Files::ListDirectory(folder.Path()).Value(), std::vector<std::string>{"Game1.json"});
    EXPECT_TRUE(writer.TakeOutcomes().empty()) << "each outcome is taken once";
}

TEST(SaveWriterTest, RequestsMadeDuringAWriteWaitAndOnlyTheNewestIsWritten) {
    HeldDisk disk;
    SaveWriter writer(disk.Function());
    writer.Submit("Game1.json", "first");
    // Until the first write has begun, a later request could replace it and the expected list
    // would change.
    disk.WaitForFirstWrite();
    EXPECT_FALSE(writer.IsIdle());
    writer.Submit("Game1.json", "second");
    writer.Submit("Game1.json", "third");
    EXPECT_EQ(disk.Written(), std::vector<std::string>{}) << "one write at a time";

    disk.Release();
    writer.WaitUntilIdle();
    EXPECT_EQ(disk.Written(), (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(Tickets(writer.TakeOutcomes()), (std::vector<std::uint64_t>{1, 3}))
        << "the replaced request never reports";
}

TEST(SaveWriterTest, RequestsForAnotherFileDuringAWriteAreNotDroppedAndKeepTheirOrder) {
    HeldDisk disk;
    SaveWriter writer(disk.Function());
    writer.Submit("Game1.json", "first");
    disk.WaitForFirstWrite();
    writer.Submit("Game2.json", "other city");
    // This is ticket 3, which the next request replaces because the file is the same. Ticket 2 is
    // for another file and keeps its place ahead, leaving 1, 2 and 4 to report.
    writer.Submit("Game1.json", "second");
    writer.Submit("Game1.json", "third");

    disk.Release();
    writer.WaitUntilIdle();
    EXPECT_EQ(disk.Written(), (std::vector<std::string>{"first", "other city", "third"}));
    EXPECT_EQ(Tickets(writer.TakeOutcomes()), (std::vector<std::uint64_t>{1, 2, 4}));
}

TEST(SaveWriterTest, TheTextIsMadeOnTheWorkerOnlyForTheRequestThatIsWritten) {
    HeldDisk disk;
    SaveWriter writer(disk.Function());
    writer.Submit("Game1.json", "first");
    disk.WaitForFirstWrite();
    // Both locals are captured by reference, so they must last until WaitUntilIdle returns; the
    // counter is atomic because a replaced request, if it ran, would raise it on the worker.
    std::atomic<int> replacedMade{0};
    std::promise<std::thread::id> madeOn;
    writer.Submit("Game1.json", SaveWriter::TextFunction([&] {
                      ++replacedMade;
                      return std::string("replaced");
                  }));
    writer.Submit("Game1.json", SaveWriter::TextFunction([&] {
                      madeOn.set_value(std::this_thread::get_id());
                      return std::string("newest");
                  }));

    disk.Release();
    writer.WaitUntilIdle();
    EXPECT_EQ(disk.Written(), (std::vector<std::string>{"first", "newest"}));
    EXPECT_EQ(replacedMade.load(), 0) << "a replaced request is never formatted";
    EXPECT_NE(madeOn.get_future().get(), std::this_thread::get_id());
}

TEST(SaveWriterTest, AFailedWriteReportsWhy) {
    HeldDisk disk;
    SaveWriter writer(disk.Function());
    writer.Submit("Game1.json", "good");
    // After this the first text may already be written or may still be waiting and get replaced by
    // the next one, so the checks look at the last outcome only.
    disk.Release();
    writer.Submit("Game1.json", "bad");
    writer.WaitUntilIdle();
    const std::vector<SaveWriter::Outcome> outcomes = writer.TakeOutcomes();
    ASSERT_FALSE(outcomes.empty());
    EXPECT_FALSE(outcomes.back().Result.IsOk());
    EXPECT_EQ(outcomes.back().Result.Message(), "disk full");
}

TEST(SaveWriterTest, DroppingTheWriterStillWritesWhatWasQueued) {
    HeldDisk disk;
    {
        // The destructor finishes the queue before it returns, even if the last request has not
        // been started; disk sits outside the block so that it can be read afterwards.
        SaveWriter writer(disk.Function());
        writer.Submit("Game1.json", "first");
        disk.WaitForFirstWrite();
        writer.Submit("Game1.json", "last");
        disk.Release();
    }
    EXPECT_EQ(disk.Written(), (std::vector<std::string>{"first", "last"}));
}

} // namespace
} // namespace platform
