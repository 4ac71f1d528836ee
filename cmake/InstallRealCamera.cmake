# The real-camera module folder: the same plug-in, host, barcode libraries and
# skins as the main module folder, with the camera library on libgphoto2
# (sdk-gphoto2/) in its Canon_EOS_SDK_redist/, installed into
# lib/<multiarch>/vxplugin-canoneos-camera/ with bin/vxhost-camera as a link to
# its host. Its files are the install component "RealCamera": `cpack` makes
# them a package of their own, vxplugin-canoneos-camera, whose dependencies
# (libgphoto2, LibRaw, libtiff) are read from the libraries they link.
set(VX_INSTALL_CAMERA_MODULE_DIR ${VX_INSTALL_LIB_DIR}/vxplugin-canoneos-camera)
set(VX_CAMERA_PACKAGE_NAME vxplugin-canoneos-camera)

function(vx_install_real_camera_rules)
  if(NOT TARGET eds_gp2_sdk)
    return()
  endif()
  set(module ${VX_INSTALL_CAMERA_MODULE_DIR})
  set(component COMPONENT RealCamera)
  install(TARGETS vxPlugin_CanonEOS iec16022 LIBRARY DESTINATION ${module} ${component})
  install(TARGETS vxhost RUNTIME DESTINATION ${module} ${component})
  install(TARGETS vxPlessey LIBRARY DESTINATION ${module}/plugin ${component})
  install(TARGETS vx_plessey_redist LIBRARY DESTINATION ${module}/plugin/Plessey_redist
          ${component})
  install(TARGETS eds_gp2_sdk eds_gp2_image LIBRARY DESTINATION ${module}/Canon_EOS_SDK_redist
          ${component})
  install(DIRECTORY ${VX_MODULE_DIR}/Canon_EOS_SDK_Skin DESTINATION ${module} ${component})
  # bin/vxhost-camera -> ../lib/<multiarch>/vxplugin-canoneos-camera/vxhost
  set(link ${PROJECT_BINARY_DIR}/install-links/vxhost-camera)
  file(RELATIVE_PATH target /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${module}/vxhost)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/install-links)
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${CMAKE_INSTALL_BINDIR} ${component})
  set(doc ${CMAKE_INSTALL_DATAROOTDIR}/doc/${VX_CAMERA_PACKAGE_NAME})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc} ${component})
  install(FILES ${PROJECT_BINARY_DIR}/packaging/gz/changelog.gz DESTINATION ${doc}
          RENAME changelog.Debian.gz ${component})
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vx_install_real_camera_rules)

# A package of its own beside the Runtime and Development ones (cmake/Package.cmake).
list(APPEND CPACK_COMPONENTS_ALL RealCamera)
set(CPACK_DEBIAN_REALCAMERA_PACKAGE_NAME ${VX_CAMERA_PACKAGE_NAME})
set(CPACK_COMPONENT_REALCAMERA_DESCRIPTION "camera plug-in for a card design program, for real \
Canon EOS bodies
The plug-in and vxhost in a module folder of their own whose camera library drives real EOS \
bodies over USB or Wi-Fi through libgphoto2 and develops RAW pictures with LibRaw. Run \
vxhost-camera, or point the card design program at this folder's plug-in.")
