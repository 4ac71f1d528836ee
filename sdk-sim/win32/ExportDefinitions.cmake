# The .def files of the Windows build: every function the two headers declare,
# by its plain name, except EdsCreateStream, which the real library exports
# decorated only ("_EdsCreateStream@8").
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/include/EdsSimExports.h camera_lines
     REGEX "^EdsError EDS_CALL Eds[A-Za-z]+\\(")
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/include/EdsSimControl.h control_lines
     REGEX "^EdsError EDS_CALL Eds[A-Za-z]+\\(")
set(camera_exports "")
set(camera_exports_no_get_event "")
foreach(line ${camera_lines} ${control_lines})
  string(REGEX REPLACE "^EdsError EDS_CALL (Eds[A-Za-z]+)\\(.*" "\\1" name "${line}")
  if(name STREQUAL EdsCreateStream)
    set(entry "_EdsCreateStream@8 = EdsCreateStream@8")
  else()
    set(entry ${name})
  endif()
  string(APPEND camera_exports "  ${entry}\n")
  if(NOT name STREQUAL EdsGetEvent)
    string(APPEND camera_exports_no_get_event "  ${entry}\n")
  endif()
endforeach()
set(EDS_CAMERA_DEF ${CMAKE_CURRENT_BINARY_DIR}/EDSDK.def)
set(EDS_CAMERA_DEF_NO_GET_EVENT ${CMAKE_CURRENT_BINARY_DIR}/EDSDK-no-get-event.def)
set(EDS_IMAGE_DEF ${CMAKE_CURRENT_BINARY_DIR}/EdsImage.def)
file(WRITE ${EDS_CAMERA_DEF} "EXPORTS\n${camera_exports}")
file(WRITE ${EDS_CAMERA_DEF_NO_GET_EVENT} "EXPORTS\n${camera_exports_no_get_event}")
file(WRITE ${EDS_IMAGE_DEF} "EXPORTS\n  EdsImageGetApi\n")
