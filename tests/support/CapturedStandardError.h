#pragma once
// Points standard error at a file for one scope and hands back what was
// written: how a test reads the log lines (platform/Log.h) a call wrote.

#include <QTemporaryFile>

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace halcyonite::test {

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
        return written();
    }

    // What was written so far, while the capture goes on: for waiting on a
    // log line.
    std::string written() const
    {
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

} // namespace halcyonite::test
