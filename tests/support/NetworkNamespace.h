#pragma once

// A network of the test's own: the running test started again by unshare(1)
// in a new user and network namespace, where the process is root over a
// loopback device alone. With no default route the machine is offline as the
// kernel (and GIO's netlink monitor) sees it; addDefaultRoute() over the
// loopback device brings it online while every local address stays
// reachable. The test's server listens on serviceAddress, put on the loopback
// device: an address that is not a loopback one, so clients treat it as a
// host out on the network.
//
// A test opens with HALCYONITE_IN_OWN_NETWORK_NAMESPACE(): outside, the macro
// runs the test inside and reports its outcome (skipped, with the reason,
// where the system refuses user namespaces); inside, the test goes on.

#include <QString>

#include <gtest/gtest.h>

#include "support/TestRun.h"

namespace halcyonite::test {

class NetworkNamespace {
public:
    static constexpr const char* serviceAddress = "10.87.0.1";

    // Whether this process is the test started again inside.
    static bool inside();

    struct Run {
        // The system refused the namespace; `output` says why.
        bool refused = false;
        int exitCode = -1;
        QString output;
    };
    // Runs the current test again inside a namespace of its own, whose
    // loopback device is up with serviceAddress on it.
    static Run runCurrentTest();

    // Inside: an empty text on success, otherwise what went wrong.
    static QString addDefaultRoute(bool ipv6 = false);
    static QString removeDefaultRoute(bool ipv6 = false);
};

} // namespace halcyonite::test

#define HALCYONITE_IN_OWN_NETWORK_NAMESPACE() \
    do { \
        if (!::halcyonite::test::NetworkNamespace::inside()) { \
            const auto run_ = ::halcyonite::test::NetworkNamespace::runCurrentTest(); \
            if (run_.refused) { \
                GTEST_SKIP() << "no network namespace of the test's own: " << run_.output.toStdString(); \
            } \
            if (run_.exitCode == ::halcyonite::test::skippedExitCode) { \
                GTEST_SKIP() << "skipped inside its own network namespace:\n" << run_.output.toStdString(); \
            } \
            EXPECT_EQ(run_.exitCode, 0) << "inside its own network namespace:\n" << run_.output.toStdString(); \
            return; \
        } \
    } while (false)
