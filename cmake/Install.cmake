# What `cmake --install` puts under the prefix, in two components:
# Runtime: a ready module folder in lib/<multiarch>/vxplugin-canoneos/ (laid
# out as the build's bin/), the tools in bin/ (copies that find the module
# folder from where they are), compressed man pages, bash completions, and the
# documents in share/doc/vxplugin-canoneos/ (the installed README, and the
# reference and the READMEs it links, in the tree's own layout so its links
# hold), with the copyright and the changelog;
# Development: the host header and the pkg-config file, with the copyright
# and the changelog in share/doc/vxplugin-canoneos-dev/.
include(GNUInstallDirs)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(VX_INSTALL_LIB_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
else()
  set(VX_INSTALL_LIB_DIR lib)
endif()
set(VX_INSTALL_MODULE_DIR ${VX_INSTALL_LIB_DIR}/vxplugin-canoneos)
set(VX_INSTALL_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vxplugin-canoneos)
set(VX_INSTALL_DEV_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/vxplugin-canoneos-dev)

# The pkg-config file names the prefix it is installed under, written at
# install time (the prefix of `cmake --install --prefix`, /usr in the package).
function(vx_install_pkg_config)
  set(pc_dir ${VX_INSTALL_LIB_DIR}/pkgconfig)
  set(PREFIX "@PREFIX@")
  configure_file(${PROJECT_SOURCE_DIR}/packaging/vxplugin-canoneos.pc.in
                 ${PROJECT_BINARY_DIR}/packaging/vxplugin-canoneos.pc.in @ONLY)
  install(CODE "
    set(PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
    configure_file(\"${PROJECT_BINARY_DIR}/packaging/vxplugin-canoneos.pc.in\"
                   \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${pc_dir}/vxplugin-canoneos.pc\" @ONLY)
    message(STATUS \"Installing: \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${pc_dir}/vxplugin-canoneos.pc\")"
    COMPONENT Development)
endfunction()

# Files compressed as Debian wants them (gzip -9n: no name, no time).
function(vx_gzip out_var)
  set(out)
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME)
    set(gz ${PROJECT_BINARY_DIR}/packaging/gz/${name}.gz)
    add_custom_command(OUTPUT ${gz} COMMAND gzip -9n -c ${file} > ${gz} DEPENDS ${file}
                       COMMENT "Compressing ${name}" VERBATIM)
    list(APPEND out ${gz})
  endforeach()
  set(${out_var} ${out} PARENT_SCOPE)
endfunction()

function(vx_install_documents)
  set(doc ${VX_INSTALL_DOC_DIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/README.installed.md DESTINATION ${doc}
          RENAME README.md COMPONENT Runtime)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/REFERENCE.md DESTINATION ${doc}/docs COMPONENT Runtime)
  foreach(readme sdk-sim/README.md sdk-gphoto2/README.md tools/vxlayout/README.md
                 examples/c-host/README.md examples/c-host/host.c)
    get_filename_component(dir ${readme} DIRECTORY)
    install(FILES ${PROJECT_SOURCE_DIR}/${readme} DESTINATION ${doc}/${dir} COMPONENT Runtime)
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc} COMPONENT Runtime)
  foreach(component_dir Runtime:${VX_INSTALL_DOC_DIR} Development:${VX_INSTALL_DEV_DOC_DIR})
    string(REPLACE ":" ";" pair ${component_dir})
    list(GET pair 0 component)
    list(GET pair 1 dir)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${dir}
            COMPONENT ${component})
    install(FILES ${PROJECT_BINARY_DIR}/packaging/gz/changelog.gz DESTINATION ${dir}
            RENAME changelog.Debian.gz COMPONENT ${component})
  endforeach()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME vxplugin-canoneos
          COMPONENT Runtime)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME vxplugin-canoneos-dev
          COMPONENT Development)
endfunction()

# Run at the end of the top folder, once every target exists.
function(vx_install_rules)
  set(module ${VX_INSTALL_MODULE_DIR})
  install(TARGETS vxPlugin_CanonEOS iec16022 LIBRARY DESTINATION ${module} COMPONENT Runtime)
  install(TARGETS vxhost vxlayout RUNTIME DESTINATION ${module} COMPONENT Runtime)
  install(TARGETS vxhost vxlayout RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
  install(TARGETS vxPlessey LIBRARY DESTINATION ${module}/plugin COMPONENT Runtime)
  install(TARGETS vx_plessey_redist LIBRARY DESTINATION ${module}/plugin/Plessey_redist
          COMPONENT Runtime)
  install(TARGETS eds_sdk eds_image LIBRARY DESTINATION ${module}/Canon_EOS_SDK_redist
          COMPONENT Runtime)
  install(DIRECTORY ${VX_MODULE_DIR}/Canon_EOS_SDK_Skin DESTINATION ${module} COMPONENT Runtime)

  vx_gzip(compressed ${PROJECT_SOURCE_DIR}/man/vxhost.1 ${PROJECT_SOURCE_DIR}/man/vxlayout.1
          ${PROJECT_SOURCE_DIR}/packaging/changelog)
  add_custom_target(vx_compressed_documents ALL DEPENDS ${compressed})
  install(FILES ${PROJECT_BINARY_DIR}/packaging/gz/vxhost.1.gz
                ${PROJECT_BINARY_DIR}/packaging/gz/vxlayout.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)
  install(FILES ${PROJECT_SOURCE_DIR}/completions/vxhost ${PROJECT_SOURCE_DIR}/completions/vxlayout
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions COMPONENT Runtime)
  vx_install_documents()

  install(FILES ${PROJECT_SOURCE_DIR}/include/vxbstr.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
          COMPONENT Development)
  vx_install_pkg_config()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL vx_install_rules)
include(${CMAKE_CURRENT_LIST_DIR}/InstallRealCamera.cmake)
