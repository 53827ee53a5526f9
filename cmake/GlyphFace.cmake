# Finds DejaVu Sans Mono, the face built into the program, and the licence that is
# installed with it.
#
# gc_find_glyph_face(FACE LICENCE PROBLEM) sets, in the caller's scope, the face file, its
# licence file, and a message for the builder when either cannot be had (empty when both
# were found). Each is taken from the first of:
#   - the file that the builder names: GC_GLYPH_FACE, GC_GLYPH_FACE_LICENCE;
#   - Debian's fonts-dejavu-core;
#   - the face that fontconfig knows as DejaVu Sans Mono (fc-match), with a licence file
#     beside it or in the licence or documentation folder of its package.
# CMAKE_IGNORE_PATH hides folders from the search, as it does for find_file.

set(GC_DEBIAN_FACE_DIR /usr/share/fonts/truetype/dejavu)
set(GC_DEBIAN_LICENCE_DIR /usr/share/doc/fonts-dejavu-core)
set(GC_FACE_PACKAGE_HINT "the package fonts-dejavu-core on Debian, the \"DejaVu Sans Mono\" \
font package elsewhere")

# The regular DejaVu Sans Mono that fontconfig knows, or nothing: fc-match answers every
# request with some face, so its family and style are checked.
function(_gc_fontconfig_face out)
    set(${out} "" PARENT_SCOPE)
    unset(fc_match)
    find_program(fc_match fc-match NO_CACHE)
    if(NOT fc_match)
        return()
    endif()
    execute_process(
        COMMAND ${fc_match} --format=%{family[0]}|%{style[0]}|%{file} "DejaVu Sans Mono:style=Book"
        OUTPUT_VARIABLE match RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0 AND match MATCHES "^DejaVu Sans Mono\\|Book\\|(.+)$")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    endif()
endfunction()

# A licence file beside the face (or one folder up, as the upstream archive keeps it), or
# in share/licenses or share/doc folders of DejaVu under the prefix that holds the face.
function(_gc_licence_near_face face out)
    cmake_path(GET face PARENT_PATH face_dir)
    cmake_path(GET face_dir PARENT_PATH above_dir)
    set(dirs ${face_dir} ${above_dir})
    string(FIND "${face}" "/share/fonts/" at)
    if(at GREATER -1)
        string(SUBSTRING "${face}" 0 ${at} prefix)
        file(GLOB package_dirs LIST_DIRECTORIES true
            "${prefix}/share/licenses/*dejavu*" "${prefix}/share/doc/*dejavu*")
        list(SORT package_dirs)
        list(APPEND dirs ${package_dirs})
    endif()
    unset(found)
    find_file(found NAMES LICENSE LICENCE COPYING copyright LICENSE.txt
        PATHS ${dirs} NO_DEFAULT_PATH NO_CACHE)
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(gc_find_glyph_face face_out licence_out problem_out)
    set(${face_out} "" PARENT_SCOPE)
    set(${licence_out} "" PARENT_SCOPE)
    set(${problem_out} "" PARENT_SCOPE)

    set(face "${GC_GLYPH_FACE}")
    if(face AND (NOT EXISTS "${face}" OR IS_DIRECTORY "${face}"))
        set(${problem_out} "GC_GLYPH_FACE names ${face}, which is not a file. Set it to \
the file DejaVuSansMono.ttf, or leave it empty to search for the face." PARENT_SCOPE)
        return()
    endif()
    if(NOT face)
        unset(found)
        find_file(found DejaVuSansMono.ttf PATHS ${GC_DEBIAN_FACE_DIR} NO_DEFAULT_PATH NO_CACHE)
        set(face "${found}")
    endif()
    if(NOT face)
        _gc_fontconfig_face(face)
    endif()
    if(NOT face)
        set(${problem_out} "DejaVu Sans Mono, the face built into the program, was not \
found. Install ${GC_FACE_PACKAGE_HINT}, or set GC_GLYPH_FACE to its file DejaVuSansMono.ttf."
            PARENT_SCOPE)
        return()
    endif()

    set(licence "${GC_GLYPH_FACE_LICENCE}")
    if(licence AND (NOT EXISTS "${licence}" OR IS_DIRECTORY "${licence}"))
        set(${problem_out} "GC_GLYPH_FACE_LICENCE names ${licence}, which is not a file. Set \
it to the licence file of DejaVu Sans Mono, or leave it empty to search for it." PARENT_SCOPE)
        return()
    endif()
    if(NOT licence AND face STREQUAL "${GC_DEBIAN_FACE_DIR}/DejaVuSansMono.ttf")
        unset(found)
        find_file(found copyright PATHS ${GC_DEBIAN_LICENCE_DIR} NO_DEFAULT_PATH NO_CACHE)
        set(licence "${found}")
    endif()
    if(NOT licence)
        _gc_licence_near_face("${face}" licence)
    endif()
    if(NOT licence)
        set(${problem_out} "The licence of DejaVu Sans Mono (found at ${face}) was not found. \
Install ${GC_FACE_PACKAGE_HINT}, or set GC_GLYPH_FACE_LICENCE to the face's licence file."
            PARENT_SCOPE)
        return()
    endif()

    set(${face_out} "${face}" PARENT_SCOPE)
    set(${licence_out} "${licence}" PARENT_SCOPE)
endfunction()
