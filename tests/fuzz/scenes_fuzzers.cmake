# The scene file readers under libFuzzer (included from this folder's
# CMakeLists.txt inside its clang-only block, so fuzz_flags is set). The
# readers and the property-list code below them are compiled into the target
# with the fuzzer's instrumentation.
set(scenes_fuzz_sources
    ${PROJECT_SOURCE_DIR}/src/platform/OrderedPropertyListEncoding.cpp
    ${PROJECT_SOURCE_DIR}/src/scenes/PreviewFileName.cpp
    ${PROJECT_SOURCE_DIR}/src/scenes/PropertyListFieldReader.cpp
    ${PROJECT_SOURCE_DIR}/src/scenes/SceneIdText.cpp
    ${PROJECT_SOURCE_DIR}/src/scenes/SceneImportStaging.cpp
    ${PROJECT_SOURCE_DIR}/src/scenes/SceneLibraryImportError.cpp
    ${PROJECT_SOURCE_DIR}/src/scenes/SceneOrdering.cpp
    ${PROJECT_SOURCE_DIR}/src/scenes/SceneRecordCoding.cpp)
file(GLOB scenes_fuzz_platform_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/platform/PropertyList*.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/Utf8.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/NumberText.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/AtomicFile.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/FolderHandle.cpp)
add_executable(scenes_files_fuzzer scenes_files_fuzzer.cpp ${scenes_fuzz_sources} ${scenes_fuzz_platform_sources})
# The shim folder comes first: it stands in for the settings model's JSON
# headers, which clang cannot compile (see scenes_shim/settings/JsonValue.h);
# the payload record itself is the real one.
target_include_directories(scenes_files_fuzzer BEFORE PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/scenes_shim)
target_include_directories(scenes_files_fuzzer PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(scenes_files_fuzzer PRIVATE ${fuzz_flags})
target_link_options(scenes_files_fuzzer PRIVATE ${fuzz_flags})
target_link_libraries(scenes_files_fuzzer PRIVATE Qt6::Core PkgConfig::PLIST)
set_target_properties(scenes_files_fuzzer PROPERTIES AUTOMOC OFF)

set(scenes_files_scratch ${CMAKE_CURRENT_BINARY_DIR}/scenes_files_corpus)
file(MAKE_DIRECTORY ${scenes_files_scratch})
add_test(NAME fuzz_scenes_files_smoke
         COMMAND scenes_files_fuzzer -runs=20000 -max_len=16384
                 -dict=${CMAKE_CURRENT_SOURCE_DIR}/scenes_files.dict
                 ${scenes_files_scratch}
                 ${CMAKE_CURRENT_SOURCE_DIR}/scenes_corpus)
set_tests_properties(fuzz_scenes_files_smoke PROPERTIES LABELS "fuzz;scenes" TIMEOUT 300)
