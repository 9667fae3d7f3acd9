# The folder-assignments reader and the .directory editor under libFuzzer
# (included from this folder's CMakeLists.txt inside its clang-only block).
file(GLOB artwork_fuzz_platform_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/src/platform/PropertyList*.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/OrderedPropertyListEncoding.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/Utf8.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/NumberText.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/AtomicFile.cpp
     ${PROJECT_SOURCE_DIR}/src/platform/FolderHandle.cpp)
add_executable(folder_assignments_fuzzer folder_assignments_fuzzer.cpp
               ${PROJECT_SOURCE_DIR}/src/artwork/FolderAssignmentCoding.cpp ${artwork_fuzz_platform_sources})
add_executable(directory_file_icon_fuzzer directory_file_icon_fuzzer.cpp
               ${PROJECT_SOURCE_DIR}/src/platform/DirectoryFileIcon.cpp)
target_link_libraries(folder_assignments_fuzzer PRIVATE Qt6::Core PkgConfig::PLIST)
foreach(target folder_assignments_fuzzer directory_file_icon_fuzzer)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${fuzz_flags})
  target_link_options(${target} PRIVATE ${fuzz_flags})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  set(scratch ${CMAKE_CURRENT_BINARY_DIR}/${target}_corpus)
  file(MAKE_DIRECTORY ${scratch})
  # Seeds, where a target has them: the folder list's include a record
  # holding a NUL character, which loads but must never block a save.
  set(seeds ${CMAKE_CURRENT_SOURCE_DIR}/${target}_corpus)
  string(REPLACE "_fuzzer_corpus" "_corpus" seeds "${seeds}")
  if(NOT EXISTS ${seeds})
    set(seeds)
  endif()
  add_test(NAME fuzz_${target}_smoke COMMAND ${target} -runs=20000 -max_len=4096 ${scratch} ${seeds})
  set_tests_properties(fuzz_${target}_smoke PROPERTIES LABELS "fuzz;artwork" TIMEOUT 300)
endforeach()
