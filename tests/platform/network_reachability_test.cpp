// The machine's reachability as a network namespace of the test's own makes
// it: no default route at first (offline), then one over the loopback device
// (online), then none again.

#include "platform/NetworkReachability.h"

#include "support/NetworkNamespace.h"
#include "support/ProcessEventsUntil.h"

#include <QList>

#include <gtest/gtest.h>

namespace halcyonite::platform {
namespace {

using State = NetworkReachability::State;
using test::NetworkNamespace;

TEST(NetworkReachabilityTest, ADefaultRouteOfEitherFamilyBringsTheNetworkAndItsLossTakesItAway)
{
    HALCYONITE_IN_OWN_NETWORK_NAMESPACE();
    NetworkReachability reachability;
    ASSERT_EQ(reachability.state(), State::offline);
    QList<State> told;
    QObject::connect(&reachability, &NetworkReachability::stateChanged, [&](State state) { told << state; });

    for (bool ipv6 : {false, true}) {
        SCOPED_TRACE(ipv6 ? "IPv6" : "IPv4");
        told.clear();
        ASSERT_EQ(NetworkNamespace::addDefaultRoute(ipv6).toStdString(), "");
        ASSERT_TRUE(test::processEventsUntil([&] { return !told.isEmpty(); })) << "no change told";
        EXPECT_EQ(told, QList<State>{State::online});
        EXPECT_EQ(reachability.state(), State::online);

        // A reader made now starts from what is, not from what was.
        EXPECT_EQ(NetworkReachability().state(), State::online);

        told.clear();
        ASSERT_EQ(NetworkNamespace::removeDefaultRoute(ipv6).toStdString(), "");
        ASSERT_TRUE(test::processEventsUntil([&] { return !told.isEmpty(); })) << "no change told";
        EXPECT_EQ(told, QList<State>{State::offline});
        EXPECT_EQ(reachability.state(), State::offline);
    }
}

} // namespace
} // namespace halcyonite::platform
