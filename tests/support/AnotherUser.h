#pragma once

// A case that needs file permissions to hold, run by root: root passes every
// permission check, so the case runs again as another user (nobody, through
// setpriv, as the single-instance test runs its squatter), and the outer run
// reports its outcome. Run by anyone else, the case just goes on.
//
// A test opens with HALCYONITE_AS_ANOTHER_USER_WHEN_ROOT().

#include "support/TestRun.h"

#include <QString>

#include <gtest/gtest.h>

namespace halcyonite::test {

class AnotherUser {
public:
    // Whether the case has to run again: this process is root and is not
    // already the case run again.
    static bool needed();

    struct Run {
        // The case could not run as another user; `output` says why.
        bool refused = false;
        int exitCode = -1;
        QString output;
    };
    // Runs the current case again as the user nobody, in the same
    // environment but for the runtime folder, which is root's.
    static Run runCurrentTest();
};

} // namespace halcyonite::test

#define HALCYONITE_AS_ANOTHER_USER_WHEN_ROOT() \
    do { \
        if (::halcyonite::test::AnotherUser::needed()) { \
            const auto run_ = ::halcyonite::test::AnotherUser::runCurrentTest(); \
            if (run_.refused) { \
                GTEST_SKIP() << "root passes every permission check, and the case cannot run as another user: " \
                             << run_.output.toStdString(); \
            } \
            if (run_.exitCode == ::halcyonite::test::skippedExitCode) { \
                GTEST_SKIP() << "skipped as another user:\n" << run_.output.toStdString(); \
            } \
            EXPECT_EQ(run_.exitCode, 0) << "as another user:\n" << run_.output.toStdString(); \
            return; \
        } \
    } while (false)
