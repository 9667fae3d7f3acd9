# The update feed reader under libFuzzer (included from this folder's
# CMakeLists.txt inside its clang-only block, so fuzz_flags is set), with the
# build-version parser compiled in with the fuzzer's instrumentation.
add_executable(update_feed_fuzzer update_feed_fuzzer.cpp
               ${PROJECT_SOURCE_DIR}/src/app/UpdateFeed.cpp
               ${PROJECT_SOURCE_DIR}/src/app/BuildVersion.cpp)
target_include_directories(update_feed_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(update_feed_fuzzer PRIVATE ${fuzz_flags})
target_link_options(update_feed_fuzzer PRIVATE ${fuzz_flags})
target_link_libraries(update_feed_fuzzer PRIVATE Qt6::Core)
set_target_properties(update_feed_fuzzer PROPERTIES AUTOMOC OFF)

set(update_feed_scratch ${CMAKE_CURRENT_BINARY_DIR}/update_feed_corpus)
file(MAKE_DIRECTORY ${update_feed_scratch})
add_test(NAME fuzz_update_feed_smoke
         COMMAND update_feed_fuzzer -runs=20000 -max_len=4096
                 -dict=${CMAKE_CURRENT_SOURCE_DIR}/update_feed.dict
                 ${update_feed_scratch}
                 ${CMAKE_CURRENT_SOURCE_DIR}/update_feed_corpus)
set_tests_properties(fuzz_update_feed_smoke PROPERTIES LABELS "fuzz;app" TIMEOUT 300)
