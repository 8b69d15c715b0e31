# Helpers shared by every CMakeLists: sources are gathered by folder so that a new component file needs no edit here.

# mendra_sources(<out-var> <dir>): every .cpp/.h below <dir>.
function(mendra_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# mendra_add_test(<name> LABEL <label> SOURCES <files...> [LIBS <libs...>])
# One executable per test file; ctest runs each with the given label. An e2e test runs in an X session of its own
# (scripts/xsession-rig); a line "// xsession-rig: <options>" in its source passes options to the rig.
function(mendra_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE mendra_testsupport ${T_LIBS})
  target_compile_definitions(${name} PRIVATE
    MENDRA_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    MENDRA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(T_LABEL STREQUAL "e2e")
    file(STRINGS ${T_SOURCES} rig_lines REGEX "^// xsession-rig:")
    list(TRANSFORM rig_lines REPLACE "^// xsession-rig:[ ]*" "")
    string(REPLACE " " ";" rig_options "${rig_lines}")
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/xsession-rig ${rig_options} -- $<TARGET_FILE:${name}>)
    # Real programs on a loaded two-core machine: some files take minutes.
    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# mendra_add_tests_in(<dir> <label> [LIBS...]): one test executable per *_test.cpp below <dir>.
function(mendra_add_tests_in dir label)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS "${dir}/*_test.cpp")
  foreach(f IN LISTS files)
    get_filename_component(n "${f}" NAME_WE)
    # A unit and an integration test of one component share a file name; the later one gets its label.
    if(TARGET ${n})
      set(n ${n}_${label})
    endif()
    mendra_add_test(${n} LABEL ${label} SOURCES ${f} LIBS ${ARGN})
  endforeach()
endfunction()
