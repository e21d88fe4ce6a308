/*
 * Runs the network clock on one thread with no real network or waiting. Starting an attempt only
 * queues a job; FinishAttempts runs it, its request goes through the scripted exchange to Answer,
 * and later frames let the clock take up the result. Time comes from a manual device clock, and
 * the servers see that same clock plus a chosen offset. The settings and preference store are
 * process-wide, so they are installed before the engine is built and restored after it is
 * destroyed.
 */
#pragma once

#include "platform/math/Random.h"
#include "platform/net/Network.h"
#include "platform/net/ScriptedHttpClient.h"
#include "platform/scene/DeviceClock.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Log.h"
#include "platform/storage/MemoryPreferences.h"
#include "platform/storage/PlayerPrefs.h"
#include "services/CloudTime.h"
#include "services/CloudTimeSntp.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// A clock on a headless engine with a manual device clock, scripted time servers and HTTP, and SNTP
// attempts queued until the test lets the "workers" run them.
class CloudTimeFixture : public ::testing::Test {
protected:
    // WrongOriginate and KissOfDeath both start from a correct reply and spoil it; Offline gives
    // an error and no reply.
    enum class Server { Answers, Offline, WrongOriginate, KissOfDeath };

    CloudTimeFixture() {
        platform::PlayerPrefs::SetStore(&m_prefs);
        // A fixed seed makes random choices the same in each run of the tests.
        platform::Random::InitState(7);
        CloudTime::ResetSettings();
        CloudTime::SetServerList({"a", "b", "c", "d"});
        CloudTime::SetAttemptRunner([this](std::function<void()> job) { m_jobs.push_back(std::move(job)); });
        m_engine = std::make_unique<platform::Engine>();
    }

    ~CloudTimeFixture() override {
        // Destroyed by hand while the other members are alive, since m_jobs and the maps are
        // declared later and would otherwise go first. The reset then drops the runner that
        // captured this fixture, and the store is detached before m_prefs dies.
        m_engine.reset();
        CloudTime::ResetSettings();
        platform::PlayerPrefs::SetStore(nullptr);
    }

    // A new run of the program: same preferences, fresh engine and clock.
    void Restart() {
        // Emptied before the new engine is made, so the two never exist together; a plain
        // assignment would build the new one first. Queued attempts of the old run are discarded
        // unrun.
        m_engine.reset();
        m_jobs.clear();
        m_engine = std::make_unique<platform::Engine>();
    }

    static CloudTime& Clock() { return CloudTime::instance(); }
    void Frame() { m_engine->RunFrame(); }
    // The workers of the attempts started so far run to their end.
    void FinishAttempts() {
        // The queue is taken over first, so an attempt started by a running job lands in the
        // emptied m_jobs and waits for the next call instead of disturbing this loop.
        std::vector<std::function<void()>> jobs = std::move(m_jobs);
        m_jobs.clear();
        for (auto& job : jobs) {
            job();
        }
    }
    int PendingAttempts() const { return static_cast<int>(m_jobs.size()); }

    // Network time minus device time, as the servers see it.
    void SetNetworkAhead(double seconds) { m_networkAhead = seconds; }
    // A behaviour set for a host takes precedence over the one set for all servers.
    void SetServer(const std::string& host, Server behaviour) { m_behaviour[host] = behaviour; }
    void SetAllServers(Server behaviour) { m_defaultBehaviour = behaviour; }
    // The server answers with a kiss-o'-death carrying this code.
    void SetKiss(const std::string& host, std::string code) {
        m_behaviour[host] = Server::KissOfDeath;
        m_kissCodes[host] = std::move(code);
    }
    platform::DateTime NetworkNow() const { return m_clock.UtcNow().AddSeconds(m_networkAhead); }

    platform::Result<std::vector<std::uint8_t>> Answer(const platform::DatagramRequest& request) {
        // Recorded before the behaviour is looked up, so unanswered requests are listed too.
        m_asked.push_back(request.Host);
        const auto found = m_behaviour.find(request.Host);
        const Server behaviour = found == m_behaviour.end() ? m_defaultBehaviour : found->second;
        if (behaviour == Server::Offline) {
            return platform::Status::Error("receive timed out after 6000 ms");
        }
        const auto built = CloudTimeSntp::BuildReply(request.Payload, NetworkNow());
        std::vector<std::uint8_t> reply(built.begin(), built.end());
        if (behaviour == Server::WrongOriginate) {
            // Bytes 24 to 31 of an NTP packet hold the originate timestamp, which must echo the
            // request. Flipping one bit of the last byte is enough to break the match.
            reply[31] ^= 0x01;
        }
        if (behaviour == Server::KissOfDeath) {
            const auto code = m_kissCodes.find(request.Host);
            // Stratum 0 marks a kiss-o'-death, and the code sits in the reference identifier at
            // bytes 12 to 15. A host without a code of its own sends RATE.
            reply[1] = 0;
            std::copy_n(code == m_kissCodes.end() ? "RATE" : code->second.c_str(), 4, reply.begin() + 12);
        }
        return reply;
    }

    platform::ManualDeviceClock m_clock{
        *platform::DateTime::FromParts(2024, 6, 1, 12, 0, 0, 500, platform::DateTimeKind::Utc), 0, 1'000'000};
    platform::ScopedDeviceClock m_clockScope{m_clock};
    platform::MemoryPreferences m_prefs;
    platform::ScriptedDatagramExchange m_exchange{[this](const platform::DatagramRequest& r) {
        return Answer(r);
    }};
    platform::ScopedDatagramExchange m_exchangeScope{m_exchange};
    platform::ScriptedHttpClient m_http;
    platform::ScopedHttpClient m_httpScope{m_http};
    platform::LogCapture m_log;
    std::vector<std::string> m_asked;
    std::unique_ptr<platform::Engine> m_engine;

private:
    // Filled by the attempt runner installed in the constructor; an attempt stays here until the
    // test lets it run.
    std::vector<std::function<void()>> m_jobs;
    std::map<std::string, Server> m_behaviour;
    std::map<std::string, std::string> m_kissCodes;
    Server m_defaultBehaviour = Server::Answers;
    double m_networkAhead = 0.0;
};
