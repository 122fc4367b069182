# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where, and the Debian package CPack makes of it.

# The programs stand side by side in one folder: ORB starts orbldr and UMASetup from its own
# folder, and UMASetup starts kelcmd from its own.
install(TARGETS orb orbldr UMASetup kelcmd hdbtool hdbpack RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Every shared library the programs are built from, found by walking the build's folders, so
# a library added later cannot be left behind. They find one another in their own folder.
# The soft button library libORBSoftB.so is one of them: installed beside ORB's private
# libraries, it is found there by ORB (viewer/main.cpp) and by its own run path.
function(orb_shared_libraries dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    set(found)
    foreach(t ${targets})
        get_target_property(type ${t} TYPE)
        if(type STREQUAL "SHARED_LIBRARY")
            list(APPEND found ${t})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub ${subdirs})
        # The tests' and benchmarks' own libraries are no part of the program.
        if(NOT sub MATCHES "^${PROJECT_SOURCE_DIR}/(tests|bench|fuzz)(/|$)")
            orb_shared_libraries(${sub} more)
            list(APPEND found ${more})
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()
orb_shared_libraries(${PROJECT_SOURCE_DIR} orb_libraries)
set_target_properties(${orb_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ${orb_libraries} LIBRARY DESTINATION ${ORB_INSTALL_LIBDIR})

# A database to open straight away.
install(FILES ${PROJECT_BINARY_DIR}/examples/tour/tour.hdb DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# Who may do what with it, and what changed, where a distribution keeps them: the copyright
# file in the machine-readable form, and the changelog (made from CHANGELOG.md) compressed.
configure_file(cmake/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
add_custom_command(OUTPUT ${ORB_DEBIAN_CHANGELOG}.gz
                   COMMAND ${GZIP} -9 -n -k -f ${ORB_DEBIAN_CHANGELOG}
                   DEPENDS ${ORB_DEBIAN_CHANGELOG}
                   VERBATIM)
add_custom_target(orb_changelog ALL DEPENDS ${ORB_DEBIAN_CHANGELOG}.gz)
install(FILES ${PROJECT_BINARY_DIR}/copyright ${ORB_DEBIAN_CHANGELOG}.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# ---- the Debian package: cpack in the build folder. The package installs where the build
# was configured to (-DCMAKE_INSTALL_PREFIX=/usr for a package of the distribution's kind),
# its private libraries in the multiarch library folder there. It carries no maintainer
# scripts: the triggers of the desktop's own packages bring the launcher, file type and icon
# caches up to date, and removing it leaves nothing behind.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orb)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The ORB developers")
set(CPACK_PACKAGE_CONTACT ${ORB_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for hypertext topic databases")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "ORB shows the topics of hypertext topic databases (.hdb files) with their\n"
       "object tree, keyword search, notes, pictures and attached files. The package\n"
       "holds the viewer, its loader and setup program, and the tools hdbtool and\n"
       "hdbpack.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY orb)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Like every Debian package, without the debug information the build keeps, nor the sections
# a running program never reads (cmake/strip.cmake, on the staged files).
set(CPACK_STRIP_FILES OFF)
set(CPACK_ORB_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/strip.cmake)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The libraries the programs link decide the dependencies (dpkg-shlibdeps); ORB's own are
# found inside the package through the programs' run path.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no program links: the fonts the pages are measured in ("Arial" is Liberation Sans
# here), and libcanberra, which ORB loads when it first plays a sound. Recommended: the
# desktop's opener, the usual program for attached files, and Qt's translations of its
# dialogs, which the programs load beside their own.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libcanberra0")
# Without qt6-wayland ORB runs through XWayland on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-dejavu-core, qt6-translations-l10n, qt6-wayland")
include(CPack)
