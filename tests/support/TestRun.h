#pragma once

// How a test binary ends: RUN_ALL_TESTS(), then, when cases were skipped and
// none failed, a list of the skipped cases with their reasons and the exit
// status CTest reads as "skipped" (SKIP_RETURN_CODE, set for every test in
// cmake/Halcyonite.cmake). A binary that skipped a case never reports a plain
// pass, and one that failed reports the failure whatever else it skipped.

namespace halcyonite::test {

inline constexpr int skippedExitCode = HALCYONITE_SKIPPED_EXIT_CODE;

// The line that opens the list of skipped cases; scripts/test.sh looks for it.
inline constexpr const char* skippedCasesHeading = "Skipped cases (none failed):";

int runAllTests();

} // namespace halcyonite::test
