# SPDX-License-Identifier: GPL-3.0-or-later
# Less for the loader to map and touch at every start: inline functions stay out of the
# private libraries' symbol tables, and relative relocations are packed where the linker and
# C library know the packed form. The programs start with every symbol bound (hardening.cmake),
# so each table entry is read at each start.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fvisibility-inlines-hidden>)
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" ORB_HAVE_PACKED_RELOCS)
if(ORB_HAVE_PACKED_RELOCS)
    add_link_options(-Wl,-z,pack-relative-relocs)
endif()
