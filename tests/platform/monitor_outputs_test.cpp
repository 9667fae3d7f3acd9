// The outputs RandR reports on the test X server (two X screens), read for
// naming monitors: every screen the engine is given, whether RandR knows it
// or it carries a fallback identifier, finds its output here and so gets a
// title of its own instead of "Display <number>".
#include "platform/X11QtPlatform.h"

#include "platform/MonitorName.h"
#include "platform/MonitorOutputs.h"
#include "platform/SystemScreenList.h"
#include "platform/X11Connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace halcyonite;
using platform::MonitorOutputs;

TEST(MonitorOutputs, EveryScreenTheEngineIsGivenHasAnOutputAndATitle)
{
    for (const bool withX : {true, false}) {
        SCOPED_TRACE(withX ? "RandR" : "Qt only");
        if (withX && !halcyonite::testing::onX11())
            continue;
        const auto x = withX ? platform::X11Connection::open() : nullptr;
        platform::SystemScreenList list(x);
        const auto outputs = MonitorOutputs::current(x);
        std::vector<std::uint32_t> ids;
        for (const auto& screen : list.screens()) {
            ids.push_back(screen.displayID);
            const auto output = std::find_if(outputs.begin(), outputs.end(), [&](const platform::MonitorOutput& o) {
                return o.outputID == screen.displayID;
            });
            ASSERT_NE(output, outputs.end()) << screen.displayID;
            EXPECT_FALSE(output->connector.isEmpty());
        }
        ASSERT_FALSE(ids.empty());
        std::set<QString> titles;
        for (const auto& [id, title] : platform::monitorTitles(outputs, ids)) {
            EXPECT_FALSE(title.startsWith("Display ")) << title.toStdString();
            titles.insert(title);
        }
        EXPECT_EQ(titles.size(), ids.size()) << "each screen told apart";
    }
}
