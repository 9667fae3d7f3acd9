# Shared build rules. Every folder under src/ is one static library named
# halcyonite_<folder> (slashes become underscores); its tests live in the same
# folder under tests/ and carry the folder's label, so `ctest -L engine` runs
# one subsystem.

set(HALCYONITE_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual
    -Wno-missing-field-initializers)

function(halcyonite_target_name folder out)
  string(REPLACE "/" "_" name "${folder}")
  set(${out} "halcyonite_${name}" PARENT_SCOPE)
endfunction()

# halcyonite_library(<folder> [DEPS targets...])
# Collects every .cpp/.h in the current source folder (not sub-folders that
# are libraries of their own).
function(halcyonite_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  halcyonite_target_name("${folder}" target)
  file(GLOB sources CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(has_cpp FALSE)
  foreach(s IN LISTS sources)
    if(s MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(has_cpp)
    add_library(${target} STATIC ${sources})
    target_compile_options(${target} PRIVATE ${HALCYONITE_WARNINGS})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# Every test says "skipped" the one way CTest reads it: by this exit status.
# A test binary's main returns it when cases were skipped and none failed, after
# listing each skipped case with its reason (tests/support/TestRunResult.cpp);
# scripts/test.sh lists them again at the end of a run. A pattern in the
# output (SKIP_REGULAR_EXPRESSION) would also turn a binary that skipped one
# case and failed another into "Skipped", and CTest would count it as no
# failure.
set(HALCYONITE_SKIPPED_EXIT_CODE 77)

# halcyonite_add_test(<name> COMMAND <command> [args...] [WORKING_DIRECTORY dir]):
# add_test(NAME <name> ...) with the skip rule above. Every test is registered
# through here.
function(halcyonite_add_test name)
  add_test(NAME ${name} ${ARGN})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE ${HALCYONITE_SKIPPED_EXIT_CODE})
endfunction()

# halcyonite_tests(<label> [DEPS targets...] [OWN_X_SERVER stems...])
# One test binary per *_test.cpp in the current folder, labelled <label>.
# Tests find fixtures under tests/ and helper scripts through
# HALCYONITE_SOURCE_DIR. The stems under OWN_X_SERVER run on a private X
# server of their own (scripts/with-xvfb.sh): they change what every client
# of a server sees (its monitors), which no other test may meet.
function(halcyonite_tests label)
  cmake_parse_arguments(ARG "" "" "DEPS;OWN_X_SERVER" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  foreach(test_source IN LISTS tests)
    get_filename_component(stem "${test_source}" NAME_WE)
    string(REPLACE "/" "_" prefix "${label}")
    set(test_target "${prefix}_${stem}")
    add_executable(${test_target} ${test_source})
    target_compile_options(${test_target} PRIVATE ${HALCYONITE_WARNINGS})
    target_compile_definitions(${test_target} PRIVATE
      HALCYONITE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      HALCYONITE_BINARY_DIR="${PROJECT_BINARY_DIR}")
    target_include_directories(${test_target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${test_target} PRIVATE ${ARG_DEPS} halcyonite_testsupport
                          GTest::gtest GTest::gmock)
    # One CTest entry per binary: each binary starts Qt once, not once a case.
    if(stem IN_LIST ARG_OWN_X_SERVER)
      halcyonite_add_test(${test_target}
                          COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.sh $<TARGET_FILE:${test_target}>)
    else()
      halcyonite_add_test(${test_target} COMMAND ${test_target})
    endif()
    set_tests_properties(${test_target} PROPERTIES LABELS "${label}" TIMEOUT 600)
  endforeach()
endfunction()

# halcyonite_benchmarks([DEPS targets...]): one binary per *_bench.cpp; built
# in CI, never run as a gate.
function(halcyonite_benchmarks)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB benches CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp")
  foreach(bench_source IN LISTS benches)
    get_filename_component(stem "${bench_source}" NAME_WE)
    add_executable(${stem} ${bench_source})
    target_compile_options(${stem} PRIVATE ${HALCYONITE_WARNINGS})
    target_link_libraries(${stem} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  endforeach()
endfunction()

# halcyonite_qml_lint(<qml module target> [DISABLE <category>...])
# Runs qmllint over the module's QML files as part of every build; a warning
# fails the build. It sees what the application sees: the modules' qmldir and
# qmltypes files as the build writes them under qml/, Qt's own modules, and
# the module's resources (so each file knows the module it belongs to). Each
# category in DISABLE is switched off for this module alone; the call says
# why. Call it after the module's last qt_add_* so every resource is listed.
# The lint reruns when a QML file of the module or the types of a module
# linted before it change (modules are added in dependency order).
function(halcyonite_qml_lint target)
  cmake_parse_arguments(ARG "" "" "DISABLE" ${ARGN})
  # An import nothing uses is reported as a warning too, not as a note.
  set(options --unused-imports warning)
  foreach(category IN LISTS ARG_DISABLE)
    list(APPEND options --${category} disable)
  endforeach()
  get_target_property(qml_files ${target} QT_QML_LINT_FILES)
  get_target_property(resources ${target} _qt_generated_qrc_files)
  get_target_property(output_dir ${target} QT_QML_MODULE_OUTPUT_DIRECTORY)
  get_target_property(type_info ${target} QT_QML_MODULE_TYPEINFO)
  foreach(resource IN LISTS resources)
    list(APPEND options --resource ${resource})
  endforeach()
  get_property(linted_types GLOBAL PROPERTY HALCYONITE_QML_LINTED_TYPES)
  get_property(linted_targets GLOBAL PROPERTY HALCYONITE_QML_LINTED_TARGETS)
  set(own_types ${output_dir}/qmldir ${output_dir}/${type_info})
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_lint.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND $<TARGET_FILE:Qt6::qmllint> --bare -I ${PROJECT_BINARY_DIR}/qml
            -I ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML} ${options} ${qml_files}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${qml_files} ${own_types} ${linted_types}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    COMMENT "Linting the QML of ${target}"
    VERBATIM)
  add_custom_target(${target}_lint ALL DEPENDS ${stamp})
  add_dependencies(${target}_lint ${target}_qmltyperegistration ${linted_targets})
  set_property(GLOBAL APPEND PROPERTY HALCYONITE_QML_LINTED_TYPES ${own_types})
  set_property(GLOBAL APPEND PROPERTY HALCYONITE_QML_LINTED_TARGETS ${target}_qmltyperegistration)
endfunction()
