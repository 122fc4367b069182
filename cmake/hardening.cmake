# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's hardening, as dpkg-buildflags gives it to a package with every feature on: fortified
# functions, the stack protector, read-only relocations and immediate binding. Optimised
# builds only (fortification needs the optimiser) and never with the sanitizers; the build
# type keeps its own optimisation and debug flags.
option(ORB_HARDENING "Build optimised programs with the hardening flags of dpkg-buildflags" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(ORB_HARDENING AND DPKG_BUILDFLAGS AND NOT ORB_SANITIZE
   AND NOT CMAKE_BUILD_TYPE MATCHES "^(Debug)?$")
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                    ${DPKG_BUILDFLAGS} --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        # What the build type decides, and a source path map that names whatever folder
        # cmake happened to run in.
        list(FILTER flags EXCLUDE REGEX "^(-g|-O.*|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
        if(kind STREQUAL "LDFLAGS")
            add_link_options(${flags})
        else()
            add_compile_options(${flags})
        endif()
        list(APPEND ORB_HARDENING_FLAGS ${flags})
    endforeach()
    message(STATUS "Hardening flags: ${ORB_HARDENING_FLAGS}")
endif()
