# What `cmake --install` puts under the prefix: a ready module folder in
# lib/<multiarch>/vxplugin-canoneos/ (laid out as the build's bin/), the tools
# in bin/ as links into it (so they find the plug-in and its libraries beside
# themselves), the host header with a pkg-config file, man pages, bash
# completions, the README and the licence.
include(GNUInstallDirs)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(VX_INSTALL_LIB_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(VX_INSTALL_LIB_DIR lib)
endif()
set(VX_INSTALL_MODULE_DIR ${VX_INSTALL_LIB_DIR}/vxplugin-canoneos)
set(VX_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vxplugin-canoneos)

# bin/<tool> -> ../lib/<multiarch>/vxplugin-canoneos/<tool>
function(vx_install_tool_link tool)
  set(link ${PROJECT_BINARY_DIR}/install-links/${tool})
  file(RELATIVE_PATH target /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${VX_INSTALL_MODULE_DIR}/${tool})
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/install-links)
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

function(vx_install_pkg_config)
  set(pc_dir ${VX_INSTALL_LIB_DIR}/pkgconfig)
  file(RELATIVE_PATH VX_PC_TO_PREFIX /prefix/${pc_dir} /prefix)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/vxplugin-canoneos.pc.in
                 ${PROJECT_BINARY_DIR}/packaging/vxplugin-canoneos.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/vxplugin-canoneos.pc DESTINATION ${pc_dir})
endfunction()

# Run at the end of the top folder, once every target exists.
function(vx_install_rules)
  set(module ${VX_INSTALL_MODULE_DIR})
  install(TARGETS vxPlugin_CanonEOS iec16022 LIBRARY DESTINATION ${module})
  install(TARGETS vxhost vxlayout RUNTIME DESTINATION ${module})
  install(TARGETS vxPlessey LIBRARY DESTINATION ${module}/plugin)
  install(TARGETS vx_plessey_redist LIBRARY DESTINATION ${module}/plugin/Plessey_redist)
  install(TARGETS eds_sdk eds_image LIBRARY DESTINATION ${module}/Canon_EOS_SDK_redist)
  install(DIRECTORY ${VX_MODULE_DIR}/Canon_EOS_SDK_Skin DESTINATION ${module})
  vx_install_tool_link(vxhost)
  vx_install_tool_link(vxlayout)

  install(FILES ${PROJECT_SOURCE_DIR}/include/vxbstr.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  vx_install_pkg_config()
  install(FILES ${PROJECT_SOURCE_DIR}/man/vxhost.1 ${PROJECT_SOURCE_DIR}/man/vxlayout.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/completions/vxhost ${PROJECT_SOURCE_DIR}/completions/vxlayout
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
                ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_SOURCE_DIR}/docs/REFERENCE.md
          DESTINATION ${VX_INSTALL_DOC_DIR})
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vx_install_rules)
include(${CMAKE_CURRENT_LIST_DIR}/InstallRealCamera.cmake)
