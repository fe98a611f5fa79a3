# Writes a C++ source that holds every file under a folder as an editor::AssetTree: each entry
# with its path relative to the folder ("/" between components), a directory's entries sorted
# by name in byte order, each file's bytes as constant data.
# Script mode (cmake -P), so that it runs on the build machine for every target platform.
#   -DROOT=<folder> -DOUTPUT=<the .cpp to write> -DSYMBOL=<the tree's name in namespace editor>
#   -DHEADER=<the header that declares it>
foreach(setting ROOT OUTPUT SYMBOL HEADER)
    if(NOT DEFINED ${setting})
        message(FATAL_ERROR "embed_tree.cmake needs -D${setting}=...")
    endif()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/*")
if(NOT files)
    message(FATAL_ERROR "There are no files to embed in ${ROOT}.")
endif()

set(data "")
set(counter 0)
string(REPEAT "[0-9a-f]" 32 line_of_hex)

# Appends the definitions for the directory `relative` (empty for the root) to `data` and sets
# `${result}` to what initialises the span of its entries.
function(embed_directory relative result)
    if(relative STREQUAL "")
        set(pattern "${ROOT}/*")
    else()
        set(pattern "${ROOT}/${relative}/*")
    endif()
    file(GLOB children LIST_DIRECTORIES true RELATIVE "${ROOT}" "${pattern}")
    list(SORT children COMPARE STRING)
    set(entries "")
    foreach(child IN LISTS children)
        math(EXPR counter "${counter} + 1")
        set(counter ${counter} PARENT_SCOPE)
        if(IS_DIRECTORY "${ROOT}/${child}")
            embed_directory("${child}" child_array)
            string(APPEND entries
                "    AssetEntry{AssetEntry::Kind::directory, \"${child}\", ${child_array}, {}},\n")
        else()
            set(name "file_${counter}")
            file(READ "${ROOT}/${child}" hex HEX)
            if(hex STREQUAL "")
                string(APPEND entries
                    "    AssetEntry{AssetEntry::Kind::file, \"${child}\", {}, {}},\n")
            else()
                # 16 bytes a line, each as 0x.. with a comma.
                string(REGEX REPLACE "(${line_of_hex})" "\\1\n" hex "${hex}")
                string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
                string(APPEND data "// ${child}\nconst unsigned char ${name}[] = {\n${bytes}};\n")
                string(APPEND entries
                    "    AssetEntry{AssetEntry::Kind::file, \"${child}\", {}, ${name}},\n")
            endif()
        endif()
    endforeach()
    if(entries STREQUAL "")
        set(array "{}")
    else()
        math(EXPR counter "${counter} + 1")
        set(counter ${counter} PARENT_SCOPE)
        set(array "directory_${counter}")
        string(APPEND data "constexpr AssetEntry ${array}[] = {\n${entries}};\n")
    endif()
    set(data "${data}" PARENT_SCOPE)
    set(${result} ${array} PARENT_SCOPE)
endfunction()

embed_directory("" root_array)

set(source "// Generated from ${ROOT} by embed_tree.cmake: do not edit.
#include \"${HEADER}\"

namespace editor {

namespace {

${data}
} // namespace

constexpr AssetTree ${SYMBOL}{AssetEntry::Kind::directory, \"\", ${root_array}, {}};

} // namespace editor
")

# Only a changed tree touches the file, so that an unchanged page compiles nothing again.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" previous)
endif()
if(NOT DEFINED previous OR NOT previous STREQUAL source)
    file(WRITE "${OUTPUT}" "${source}")
endif()
