# SPDX-License-Identifier: GPL-3.0-or-later
# CHANGELOG.md is the one list of releases. From it come the <releases> of the metainfo
# (ORB_METAINFO_RELEASES: each release's version, date and summary) and the package's
# changelog in the form Debian reads (ORB_DEBIAN_CHANGELOG, a file in the build folder).
#
# The file's shape: "## VERSION (YYYY-MM-DD)" opens a release, newest first; its first
# paragraph is the summary; "### Title" opens a group of "- " items, an item running on over
# lines indented by two blanks.

set(ORB_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ORB_CHANGELOG})

# The day of the week of a date, for the trailer line, by Sakamoto's method.
function(orb_weekday year month day out)
    set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR m "${month} - 1")
    list(GET offsets ${m} t)
    if(month LESS 3)
        math(EXPR year "${year} - 1")
    endif()
    math(EXPR w "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${t} + ${day}) % 7")
    list(GET ORB_WEEKDAYS ${w} name)
    set(${out} ${name} PARENT_SCOPE)
endfunction()
set(ORB_WEEKDAYS Sun Mon Tue Wed Thu Fri Sat)
set(ORB_MONTHS Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)

# Text for a reader of plain text: the Markdown code marks go.
function(orb_plain text out)
    string(REPLACE "`" "" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# text wrapped at 79 columns, its first line after first, the others after rest.
function(orb_wrap text first rest out)
    string(REPLACE ";" "\\;" text "${text}")
    string(REGEX REPLACE "[ ]+" ";" words "${text}")
    set(result "")
    set(line "${first}")
    set(fresh TRUE)
    foreach(w IN LISTS words)
        string(LENGTH "${line} ${w}" n)
        if(NOT fresh AND n GREATER 79)
            string(APPEND result "${line}\n")
            set(line "${rest}${w}")
        elseif(fresh)
            set(line "${line}${w}")
        else()
            set(line "${line} ${w}")
        endif()
        set(fresh FALSE)
    endforeach()
    set(${out} "${result}${line}\n" PARENT_SCOPE)
endfunction()

file(READ ${ORB_CHANGELOG} text)
string(REPLACE ";" "\\;" text "${text}")
string(REPLACE "\n" ";" lines "${text}")

set(ORB_METAINFO_RELEASES "")
set(debian "")
set(ORB_CHANGELOG_VERSIONS "")
set(version "")
set(state none) # summary: in the first paragraph; items: after a heading or an item
set(paragraph "")

# Ends what is being gathered (the summary or an item) and writes it out.
macro(orb_flush)
    if(NOT paragraph STREQUAL "")
        orb_plain("${paragraph}" plain)
        if(state STREQUAL "summary")
            string(REPLACE "&" "&amp;" xml "${plain}")
            string(REPLACE "<" "&lt;" xml "${xml}")
            string(REPLACE ">" "&gt;" xml "${xml}")
            string(APPEND ORB_METAINFO_RELEASES
                   "    <release version=\"${version}\" date=\"${date}\">\n"
                   "      <description>\n        <p>${xml}</p>\n      </description>\n"
                   "    </release>\n")
            orb_wrap("${plain}" "  * " "    " wrapped)
            string(APPEND debian "${wrapped}")
            set(state items)
        else()
            orb_wrap("${plain}" "    - " "      " wrapped)
            string(APPEND debian "${wrapped}")
        endif()
        set(paragraph "")
    endif()
endmacro()

# Ends a release with its trailer line.
macro(orb_end_release)
    orb_flush()
    if(NOT version STREQUAL "")
        string(APPEND debian "\n -- ${ORB_CONTACT}  ${stamp}\n\n")
    endif()
endmacro()

foreach(line IN LISTS lines)
    if(line MATCHES "^## ([0-9]+(\\.[0-9]+)+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
        orb_end_release()
        set(version ${CMAKE_MATCH_1})
        set(date "${CMAKE_MATCH_3}-${CMAKE_MATCH_4}-${CMAKE_MATCH_5}")
        math(EXPR y "${CMAKE_MATCH_3}")
        math(EXPR m "${CMAKE_MATCH_4}")
        math(EXPR d "${CMAKE_MATCH_5}")
        orb_weekday(${y} ${m} ${d} weekday)
        math(EXPR mi "${m} - 1")
        list(GET ORB_MONTHS ${mi} month)
        set(stamp "${weekday}, ${CMAKE_MATCH_5} ${month} ${CMAKE_MATCH_3} 00:00:00 +0000")
        list(APPEND ORB_CHANGELOG_VERSIONS ${version})
        string(APPEND debian "orb (${version}) unstable; urgency=medium\n\n")
        set(state summary)
    elseif(line MATCHES "^## ")
        message(FATAL_ERROR "CHANGELOG.md: a release heading reads \"## VERSION (YYYY-MM-DD)\": ${line}")
    elseif(version STREQUAL "")
        # The file's own introduction.
    elseif(line MATCHES "^### (.*)$")
        orb_flush()
        set(state items)
        orb_plain("${CMAKE_MATCH_1}" title)
        string(APPEND debian "  * ${title}:\n")
    elseif(line MATCHES "^- (.*)$")
        orb_flush()
        set(paragraph "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^[ ]+(.*)$" AND NOT paragraph STREQUAL "")
        string(APPEND paragraph " ${CMAKE_MATCH_1}")
    elseif(line STREQUAL "")
        orb_flush()
    elseif(state STREQUAL "summary")
        if(paragraph STREQUAL "")
            set(paragraph "${line}")
        else()
            string(APPEND paragraph " ${line}")
        endif()
    else()
        message(FATAL_ERROR "CHANGELOG.md: not an item, a group or a summary: ${line}")
    endif()
endforeach()
orb_end_release()

if(NOT ORB_CHANGELOG_VERSIONS)
    message(FATAL_ERROR "CHANGELOG.md names no release")
endif()
list(GET ORB_CHANGELOG_VERSIONS 0 ORB_CHANGELOG_NEWEST)
set(ORB_DEBIAN_CHANGELOG ${PROJECT_BINARY_DIR}/changelog)
# Written only when it changed, so an unchanged changelog is not packed again.
file(WRITE ${ORB_DEBIAN_CHANGELOG}.new "${debian}")
configure_file(${ORB_DEBIAN_CHANGELOG}.new ${ORB_DEBIAN_CHANGELOG} COPYONLY)
