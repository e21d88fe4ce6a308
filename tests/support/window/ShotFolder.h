#pragma once

#include "support/TempFolder.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace platform::testing {

// A folder of its own for the pictures of the running test, named after it: removed with them after the
// test, or kept (and named in the output) when the test failed, so its pictures can be looked at. Made while
// a test runs (a fixture member), so checkouts and tests running side by side never share a picture.
class ShotFolder {
public:
    ShotFolder() : m_folder(Label()) {}
    ~ShotFolder() {
        if (::testing::Test::HasFailure()) {
            std::printf("the failed test's pictures are kept in %s\n", m_folder.Path().c_str());
            m_folder.Keep();
        }
    }
    ShotFolder(const ShotFolder&) = delete;
    ShotFolder& operator=(const ShotFolder&) = delete;

    const std::filesystem::path& Dir() const { return m_folder.Path(); }
    std::string Path(const std::string& name) const { return (m_folder / name).string(); }

private:
    static std::string Label() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string label = test != nullptr
                                ? "shots-" + std::string(test->test_suite_name()) + "-" + test->name()
                                : std::string("shots");
        std::replace(label.begin(), label.end(), '/', '-');
        return label;
    }

    test_support::TempFolder m_folder;
};

} // namespace platform::testing
