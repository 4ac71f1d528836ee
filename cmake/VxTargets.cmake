# vx_folder_library(<target> [LINKS <libs>...])
# A static library of every .cpp in the calling folder (not its subfolders).
# The folder's parent (src/) is on the include path, so headers are included
# as "util/lumutils.h", "camera/EDSDK.h" and so on.
function(vx_folder_library target)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources} ${headers})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_LINKS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# vx_folder_tests(<target> [MAIN <lib>] [PLATFORM <qpa>] [LINKS <libs>...]
#                 [TIMEOUT <seconds>] [LABELS <labels>...])
# One GoogleTest executable of every .cpp in the calling test folder; each test
# case is registered with CTest on its own, named "<folder>.<suite>.<case>" so
# that `ctest -R <folder>` selects one folder. MAIN is the library with the
# test main (vx_test_main: offscreen); PLATFORM the Qt platform the tests run
# on. TIMEOUT (default 120 seconds) and LABELS apply to each case.
function(vx_folder_tests target)
  cmake_parse_arguments(ARG "" "MAIN;PLATFORM;TIMEOUT" "LINKS;LABELS" ${ARGN})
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
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=${ARG_PLATFORM}" TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${target} TEST_PREFIX "${folder}." NO_PRETTY_VALUES DISCOVERY_MODE PRE_TEST
                       PROPERTIES ${properties})
endfunction()
