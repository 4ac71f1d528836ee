# One source for the versions the code shows: the product's version from
# project(VERSION) and the version of the camera component the plug-in reports.
# Both reach the code through the generated header "VxVersion.h".
set(VX_COMPONENT_VERSION 7.4)
configure_file(${CMAKE_CURRENT_LIST_DIR}/VxVersion.h.in ${PROJECT_BINARY_DIR}/generated/VxVersion.h
               @ONLY)
include_directories(${PROJECT_BINARY_DIR}/generated)
