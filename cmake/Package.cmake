# `cpack -G DEB` in the build folder: Debian packages of what the install rules
# put under /usr, one per install component: vxplugin-canoneos (Runtime: the
# module folder, the tools, their man pages and the documents) and
# vxplugin-canoneos-dev (Development: the host header and the pkg-config file),
# which depends on the first. Their dependencies are read from the shared
# libraries their files link (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_PACKAGE_NAME vxplugin-canoneos)
set(CPACK_PACKAGE_VENDOR "The vxPlugin_CanonEOS authors")
set(CPACK_PACKAGE_CONTACT "vxPlugin_CanonEOS maintainers <maintainers@vxplugin.invalid>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The install rules see /usr as the prefix (the pkg-config file names it).
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
list(APPEND CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_STRIP_FILES ON)
# vxPlessey.dll links the Plessey routine of its Plessey_redist/ folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${VX_MODULE_DIR}/plugin/Plessey_redist)

# Each package's description: its synopsis, then lines of at most 80 columns
# (no package-wide summary, which CPack would put in front of both).
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME vxplugin-canoneos)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "camera plug-in for a card design program, with a simulated camera and tools
A shared library that a card design program loads to take pictures with a
tethered camera through the camera vendor's library, in a module folder with
a stand-in library that simulates a camera, the DataMatrix and Plessey
run-time libraries and sample skins. vxhost calls the plug-in from the
command line; vxlayout draws a layout file to a picture.")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME vxplugin-canoneos-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "vxplugin-canoneos (= ${PROJECT_VERSION}-1)")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "camera plug-in for a card design program - host header
The string routines of the plug-in's export Dll_ParamsW for hosts in C and
C++ (vxbstr.h, C99), with a pkg-config file whose variable plugin names the
installed plug-in.")
include(CPack)
