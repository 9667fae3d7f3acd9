# The settings file, the settings model's JSON, scene payloads and the ticker
# payload under libFuzzer (included from this folder's CMakeLists.txt inside
# its clang-only block, so fuzz_flags is set). The settings headers need clang
# 17 or later (scripts/packages-fuzz.txt). The code under test is compiled
# into each target with the fuzzer's instrumentation.
# The ticker's payload looks its fonts up in fontconfig.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
file(GLOB settings_fuzz_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/settings/*.cpp)
# The store is a QObject over the user defaults: none of the readers.
list(FILTER settings_fuzz_sources EXCLUDE REGEX "/SettingsStore[A-Za-z]*\\.cpp$")
set(settings_fuzz_platform_sources
    ${PROJECT_SOURCE_DIR}/src/platform/Log.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/NumberText.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/ShortcutKeys.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/Utf8.cpp)
file(GLOB settings_file_fuzz_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/platform/PropertyList*.cpp)
list(APPEND settings_file_fuzz_sources
     ${PROJECT_SOURCE_DIR}/src/platform/AtomicFile.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/FolderHandle.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/Paths.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/SerialQueue.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/SettingsFile.cpp
     ${settings_fuzz_platform_sources})

# halcyonite_fuzzer(<name> <max_len> SOURCES ... LIBRARIES ... [OPTIONS ...]):
# the target <name>_fuzzer from <name>_fuzzer.cpp, with a short smoke run over
# its seed corpus (<name>_corpus/ beside this file) registered with CTest;
# OPTIONS are libFuzzer options every run of it needs.
function(halcyonite_fuzzer name max_len)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;OPTIONS" ${ARGN})
  add_executable(${name}_fuzzer ${name}_fuzzer.cpp ${ARG_SOURCES})
  target_include_directories(${name}_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name}_fuzzer PRIVATE ${fuzz_flags})
  target_link_options(${name}_fuzzer PRIVATE ${fuzz_flags})
  target_link_libraries(${name}_fuzzer PRIVATE ${ARG_LIBRARIES})
  set_target_properties(${name}_fuzzer PROPERTIES AUTOMOC OFF)
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${name}_scratch)
  file(MAKE_DIRECTORY ${scratch})
  add_test(NAME fuzz_${name}_smoke
           COMMAND ${name}_fuzzer -runs=5000 -max_len=${max_len} ${ARG_OPTIONS} ${scratch}
                   ${CMAKE_CURRENT_SOURCE_DIR}/${name}_corpus)
  set_tests_properties(fuzz_${name}_smoke PROPERTIES LABELS fuzz TIMEOUT 300)
endfunction()

halcyonite_fuzzer(json_reader 4096
                  SOURCES ${settings_fuzz_sources} ${settings_fuzz_platform_sources}
                  LIBRARIES Qt6::Gui fmt::fmt)
halcyonite_fuzzer(scene_payload 8192
                  SOURCES ${settings_fuzz_sources} ${settings_fuzz_platform_sources}
                  LIBRARIES Qt6::Gui fmt::fmt)
halcyonite_fuzzer(settings_file 16384
                  SOURCES ${settings_file_fuzz_sources}
                  LIBRARIES Qt6::Core PkgConfig::PLIST fmt::fmt)
halcyonite_fuzzer(ticker_payload 4096
                  SOURCES ${settings_fuzz_sources} ${settings_fuzz_platform_sources}
                          ${PROJECT_SOURCE_DIR}/src/engine/overlays/TickerOverlayScript.cpp
                          ${PROJECT_SOURCE_DIR}/src/platform/ScriptSafeJson.cpp
                          ${PROJECT_SOURCE_DIR}/src/platform/FontCatalog.cpp
                          ${PROJECT_SOURCE_DIR}/src/engine/overlays/TickerPayload.cpp
                  LIBRARIES Qt6::Gui Qt6::Qml fmt::fmt PkgConfig::FONTCONFIG
                  # The JavaScript engine's garbage-collected heap is out of
                  # LeakSanitizer's sight: every object in it reads as leaked.
                  OPTIONS -detect_leaks=0)
# fontconfig keeps its configuration for the life of the process; the check
# LeakSanitizer makes at exit would count it, and the heap above, as leaks.
set_tests_properties(fuzz_ticker_payload_smoke PROPERTIES ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
