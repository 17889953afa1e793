# Turns a word table (key TAB text, one a line; "#" lines and blank lines skipped) into a C++
# header: an enum of its keys in table order and the texts by key, so that a key missing from
# the table fails the build. Run as
#     cmake -DTABLE=words.tsv -DHEADER=out.h -DNAME=EnumName -P wordtable.cmake
cmake_minimum_required(VERSION 3.20)
file(READ ${TABLE} table)
# Semicolons would split CMake's lists: they travel under another name.
string(REPLACE ";" "@SEMICOLON@" table "${table}")
string(REPLACE "\r" "" table "${table}")
string(REPLACE "\n" ";" lines "${table}")
get_filename_component(source ${TABLE} NAME)
set(keys "")
set(texts "")
foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "^#")
        continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z][A-Za-z0-9]*)\t([^\t]+)$")
        message(FATAL_ERROR "${source}: not a key, a TAB and a text: ${line}")
    endif()
    set(key ${CMAKE_MATCH_1})
    set(text "${CMAKE_MATCH_2}")
    if(key IN_LIST seen)
        message(FATAL_ERROR "${source}: ${key} twice")
    endif()
    list(APPEND seen ${key})
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "@SEMICOLON@" ";" text "${text}")
    string(APPEND keys "    ${key},\n")
    string(APPEND texts "    \"${text}\",\n")
endforeach()
set(header "// Made from ${source} by cmake/wordtable.cmake: change the table, not this file.
#pragma once

/// The keys of ${source}, in its order.
enum class ${NAME} {
${keys}};

/// The texts of ${source} in UTF-8, indexed by ${NAME}.
inline constexpr const char *${NAME}Texts[] = {
${texts}};
")
# An unchanged header keeps its time, so that nothing is rebuilt for a comment's edit.
if(EXISTS ${HEADER})
    file(READ ${HEADER} old)
    if(old STREQUAL header)
        return()
    endif()
endif()
file(WRITE ${HEADER} "${header}")
