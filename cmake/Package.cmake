# `cpack -G DEB` in the build folder: a Debian package of what the install
# rules put under /usr. Its dependencies are read from the shared libraries
# its files link (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_PACKAGE_NAME vxplugin-canoneos)
set(CPACK_PACKAGE_VENDOR "The vxPlugin_CanonEOS authors")
set(CPACK_PACKAGE_CONTACT "vxPlugin_CanonEOS maintainers <maintainers@vxplugin.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "camera plug-in for a card design program, with a simulated camera and tools")
set(CPACK_PACKAGE_DESCRIPTION "A shared library that a card design program loads to take \
pictures with a tethered camera through the camera vendor's library, in a module folder with a \
stand-in library that simulates a camera, the DataMatrix and Plessey run-time libraries and \
sample skins. vxhost calls the plug-in from the command line; vxlayout draws a layout file to a \
picture.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# vxPlessey.dll links the Plessey routine of its Plessey_redist/ folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${VX_MODULE_DIR}/plugin/Plessey_redist)
include(CPack)
