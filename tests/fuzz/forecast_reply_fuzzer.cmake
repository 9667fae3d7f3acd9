# The forecast reply reader under libFuzzer (included from this folder's
# CMakeLists.txt inside its clang-only block, so fuzz_flags is set), with the
# settings model's JSON reader and the mapping compiled in with the fuzzer's
# instrumentation.
add_executable(forecast_reply_fuzzer forecast_reply_fuzzer.cpp
               ${PROJECT_SOURCE_DIR}/src/weather/ForecastReply.cpp
               ${PROJECT_SOURCE_DIR}/src/weather/WeatherConditionMapping.cpp
               ${PROJECT_SOURCE_DIR}/src/weather/LiveWeatherStatusText.cpp
               ${PROJECT_SOURCE_DIR}/src/settings/JsonReader.cpp
               ${PROJECT_SOURCE_DIR}/src/settings/JsonValue.cpp
               ${PROJECT_SOURCE_DIR}/src/settings/JsonCoding.cpp
               ${PROJECT_SOURCE_DIR}/src/platform/Utf8.cpp)
target_include_directories(forecast_reply_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(forecast_reply_fuzzer PRIVATE ${fuzz_flags})
target_link_options(forecast_reply_fuzzer PRIVATE ${fuzz_flags})
target_link_libraries(forecast_reply_fuzzer PRIVATE Qt6::Core)
set_target_properties(forecast_reply_fuzzer PROPERTIES AUTOMOC OFF)

set(forecast_reply_scratch ${CMAKE_CURRENT_BINARY_DIR}/forecast_reply_corpus)
file(MAKE_DIRECTORY ${forecast_reply_scratch})
add_test(NAME fuzz_forecast_reply_smoke
         COMMAND forecast_reply_fuzzer -runs=20000 -max_len=4096
                 -dict=${CMAKE_CURRENT_SOURCE_DIR}/forecast_reply.dict
                 ${forecast_reply_scratch}
                 ${CMAKE_CURRENT_SOURCE_DIR}/forecast_reply_corpus)
set_tests_properties(fuzz_forecast_reply_smoke PROPERTIES LABELS "fuzz;weather" TIMEOUT 300)
