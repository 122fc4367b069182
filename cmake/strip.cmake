# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files before it packs them: every program and library stripped
# the way Debian's own packages are, without the symbols, the debug information and the
# .comment and .note sections a running program never reads.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(f ${staged})
    if(IS_SYMLINK "${f}")
        continue()
    endif()
    file(READ "${f}" magic LIMIT 4 HEX)
    if(NOT magic STREQUAL "7f454c46")
        continue()
    endif()
    set(options --remove-section=.comment --remove-section=.note)
    if(f MATCHES "\\.so(\\.[0-9.]+)?$")
        list(APPEND options --strip-unneeded)
    endif()
    execute_process(COMMAND "${CPACK_ORB_STRIP}" ${options} "${f}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
