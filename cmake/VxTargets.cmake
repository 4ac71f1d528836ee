# vx_folder_library(<target> [PUBLIC <libs>...] [PRIVATE <libs>...]
#                   [SUBFOLDER_HEADERS <subfolders>...])
# A static library of every .cpp in the calling folder (not its subfolders).
# Headers are included by their path under src/ ("util/lumutils.h",
# "platform/ui/AppObject.h"), but a target sees only the headers of itself and
# of what it links: each library publishes its own folder's headers (and those
# of the SUBFOLDER_HEADERS it names) through an include folder of its own in
# the build tree. So a layer cannot include a header of a layer it does not
# link, and QtCore-only code never reaches the widget side. Link PUBLIC what a
# header of the folder includes, PRIVATE what only its sources include
# (scripts/check-links.py checks both).
function(vx_folder_library target)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE;SUBFOLDER_HEADERS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(header_globs ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(subfolder ${ARG_SUBFOLDER_HEADERS})
    list(APPEND header_globs ${CMAKE_CURRENT_SOURCE_DIR}/${subfolder}/*.h)
  endforeach()
  file(GLOB headers CONFIGURE_DEPENDS ${header_globs})
  vx_publish_headers(${target} include_dir ${headers})
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${include_dir})
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  else()
    if(ARG_PRIVATE)
      message(FATAL_ERROR "${target}: a header-only library has no PRIVATE links")
    endif()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${include_dir})
    target_link_libraries(${target} INTERFACE ${ARG_PUBLIC})
  endif()
endfunction()

# vx_publish_headers(<target> <out_var> <headers>...)
# Links each header into <build>/include/<target>/ under its path relative to
# src/ and sets <out_var> to that folder. Links of headers that are gone are
# removed first.
function(vx_publish_headers target out_var)
  set(include_dir ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${include_dir})
  foreach(header ${ARGN})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/src ${header})
    get_filename_component(folder ${include_dir}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${header} ${include_dir}/${relative} SYMBOLIC COPY_ON_ERROR)
  endforeach()
  set(${out_var} ${include_dir} PARENT_SCOPE)
endfunction()

# vx_folder_tests(<target> [MAIN <lib>] [PLATFORM <qpa>] [LINKS <libs>...]
#                 [TIMEOUT <seconds>] [LABELS <labels>...] [PREFIX <name>])
# One GoogleTest executable of every .cpp in the calling test folder; each test
# case is registered with CTest on its own, named "<folder>.<suite>.<case>" so
# that `ctest -R <folder>` selects one folder. MAIN is the library with the
# test main (vx_test_main: offscreen); PLATFORM the Qt platform the tests run
# on. TIMEOUT (default 120 seconds) and LABELS apply to each case. PREFIX
# names the cases in place of the folder.
function(vx_folder_tests target)
  cmake_parse_arguments(ARG "" "MAIN;PLATFORM;TIMEOUT;PREFIX" "LINKS;LABELS" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN vx_test_main)
  endif()
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM offscreen)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${ARG_MAIN} ${ARG_LINKS})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(ARG_PREFIX)
    set(folder ${ARG_PREFIX})
  endif()
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=${ARG_PLATFORM}" TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${target} TEST_PREFIX "${folder}." NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                       PROPERTIES ${properties})
endfunction()
