/*
 * Runs the gtest cases and turns a run with skips but no failure into a list on standard output
 * and an exit status of its own. The run has to come first, because the results are read from the
 * UnitTest singleton afterwards. Each skipped case is then printed with the text of its own skip
 * parts.
 */
#include "support/TestRun.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace halcyonite::test {

namespace {

// GTEST_SKIP() << "why" records its text as the summary of a skip part;
// a skip in a fixture's SetUpTestSuite is recorded on the suite.
std::string reasons(const ::testing::TestResult& result)
{
    // Skip parts "no GPU" and "" give "no GPU; (no reason given)". The result is empty only when
    // there is no skip part at all, which is what lets runAllTests() fall back to the suite's
    // reasons.
    std::string text;
    for (int i = 0; i < result.total_part_count(); ++i) {
        const ::testing::TestPartResult& part = result.GetTestPartResult(i);
        if (!part.skipped())
            continue;
        std::string summary = part.summary();
        while (!summary.empty() && (summary.back() == '\n' || summary.back() == ' '))
            summary.pop_back();
        if (!text.empty())
            text += "; ";
        text += summary.empty() ? std::string("(no reason given)") : summary;
    }
    return text;
}

} // namespace

int runAllTests()
{
    const int status = RUN_ALL_TESTS();
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    if (status != 0 || unit.skipped_test_count() == 0)
        return status;
    std::cout << skippedCasesHeading << '\n';
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
        const std::string suiteReasons = reasons(suite.ad_hoc_test_result());
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const ::testing::TestInfo& info = *suite.GetTestInfo(t);
            if (!info.should_run() || !info.result()->Skipped())
                continue;
            std::string why = reasons(*info.result());
            if (why.empty())
                why = suiteReasons.empty() ? std::string("(no reason given)") : suiteReasons;
            std::cout << "  " << suite.name() << '.' << info.name() << ": " << why << '\n';
        }
    }
    std::cout.flush();
    return skippedExitCode;
}

} // namespace halcyonite::test
