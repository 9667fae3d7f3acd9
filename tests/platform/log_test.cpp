#include "platform/Log.h"

#include <QTemporaryFile>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace halcyonite::platform {
namespace {

// Points standard error at a file for one scope and hands back what was
// written.
class CapturedStandardError {
public:
    CapturedStandardError()
    {
        file_.open();
        saved_ = ::dup(STDERR_FILENO);
        const int target = ::open(file_.fileName().toLocal8Bit().constData(), O_WRONLY | O_APPEND);
        ::dup2(target, STDERR_FILENO);
        ::close(target);
    }
    ~CapturedStandardError() { restore(); }

    std::string finish()
    {
        restore();
        std::ifstream in(file_.fileName().toStdString());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    void restore()
    {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

TEST(Log, LinesReachStandardErrorWithTheProductPrefixWhereAsked)
{
    CapturedStandardError captured;
    log::info(log::withProductPrefix("Display link timer cancelled"));
    log::error("plain error line");
    EXPECT_EQ(captured.finish(), "Halcyonite: Display link timer cancelled\nplain error line\n");
}

TEST(Log, LinesFromManyThreadsNeverInterleave)
{
    CapturedStandardError captured;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                log::info("thread " + std::to_string(t) + " line " + std::to_string(i) + " "
                          + std::string(100, static_cast<char>('a' + t)));
        });
    for (auto& thread : threads)
        thread.join();
    std::istringstream lines(captured.finish());
    std::set<std::string> seen;
    std::string line;
    while (std::getline(lines, line)) {
        ASSERT_EQ(line.rfind("thread ", 0), 0u) << line;
        const char fill = line.back();
        EXPECT_EQ(line.substr(line.size() - 100), std::string(100, fill)) << line;
        seen.insert(line);
    }
    EXPECT_EQ(seen.size(), 800u);
}

} // namespace
} // namespace halcyonite::platform
