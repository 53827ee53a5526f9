# Where configure finds the glyph face and its licence, and what it tells the builder when
# it cannot: each case sets the builder's variables, hides Debian's folders or not, and
# gives fontconfig a folder of fonts of its own.
# Run as: cmake -DSOURCE_DIR=... -DWORK_DIR=... -P glyph_face_search_test.cmake
include(${SOURCE_DIR}/cmake/GlyphFace.cmake)

# The machine's own face and licence, to copy.
gc_find_glyph_face(system_face system_licence problem)
if(problem)
    message(FATAL_ERROR "This machine has no face to copy: ${problem}")
endif()

set(work ${WORK_DIR})
file(REMOVE_RECURSE ${work})
set(builder_dir ${work}/builder)
set(prefix_fonts ${work}/prefix/share/fonts)
set(prefix_licence ${work}/prefix/share/licenses/dejavu-sans-mono-fonts/LICENSE)
function(copy_to source destination)
    cmake_path(GET destination PARENT_PATH dir)
    file(MAKE_DIRECTORY ${dir})
    file(COPY_FILE ${source} ${destination})
endfunction()
copy_to(${system_face} ${builder_dir}/DejaVuSansMono.ttf)
copy_to(${system_licence} ${builder_dir}/LICENSE)
copy_to(${system_face} ${prefix_fonts}/dejavu/DejaVuSansMono.ttf)
copy_to(${system_licence} ${prefix_licence})
copy_to(${system_face} ${work}/lonely/DejaVuSansMono.ttf)
file(MAKE_DIRECTORY ${work}/no-fonts)

# A fontconfig that knows the fonts of one folder only.
function(fontconfig_of name fonts_dir)
    file(WRITE ${work}/${name}.conf "<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">
<fontconfig>
  <dir>${fonts_dir}</dir>
  <cachedir>${work}/fontconfig-cache</cachedir>
</fontconfig>
")
endfunction()
fontconfig_of(prefix ${prefix_fonts})
fontconfig_of(none ${work}/no-fonts)

set(debian_dirs ${GC_DEBIAN_FACE_DIR} ${GC_DEBIAN_LICENCE_DIR})
set(failures 0)

# expect(NAME FACE LICENCE HIDE FONTCONFIG FOUND_FACE FOUND_LICENCE PROBLEM_REGEX): "-" for
# a variable that the builder leaves empty, for nothing found, or for no problem.
function(expect name face licence hide fontconfig found_face found_licence problem_regex)
    foreach(var face licence found_face found_licence problem_regex)
        if(${var} STREQUAL "-")
            set(${var} "")
        endif()
    endforeach()
    set(GC_GLYPH_FACE "${face}")
    set(GC_GLYPH_FACE_LICENCE "${licence}")
    if(hide)
        set(CMAKE_IGNORE_PATH ${debian_dirs})
    endif()
    set(ENV{FONTCONFIG_FILE} ${work}/${fontconfig}.conf)
    gc_find_glyph_face(got_face got_licence got_problem)

    set(ok TRUE)
    if(NOT got_face STREQUAL found_face OR NOT got_licence STREQUAL found_licence)
        set(ok FALSE)
    endif()
    if(problem_regex AND NOT got_problem MATCHES "${problem_regex}")
        set(ok FALSE)
    elseif(NOT problem_regex AND got_problem)
        set(ok FALSE)
    endif()
    if(NOT ok)
        message(SEND_ERROR "${name}:\n  face '${got_face}' (expected '${found_face}')\n"
            "  licence '${got_licence}' (expected '${found_licence}')\n"
            "  problem '${got_problem}' (expected to match '${problem_regex}')")
        math(EXPR count "${failures} + 1")
        set(failures ${count} PARENT_SCOPE)
    endif()
endfunction()

set(builder_face ${builder_dir}/DejaVuSansMono.ttf)
set(licence_hint "fonts-dejavu-core on Debian, the \"DejaVu Sans Mono\" font package elsewhere")
expect("the builder's face and licence" ${builder_face} ${builder_dir}/LICENSE TRUE none
    ${builder_face} ${builder_dir}/LICENSE -)
expect("the builder's face, its licence beside it" ${builder_face} - TRUE none
    ${builder_face} ${builder_dir}/LICENSE -)
expect("Debian's folders hidden: fontconfig's face, its package's licence" - - TRUE prefix
    ${prefix_fonts}/dejavu/DejaVuSansMono.ttf ${prefix_licence} -)
if(EXISTS ${GC_DEBIAN_FACE_DIR}/DejaVuSansMono.ttf)
    expect("Debian's face before fontconfig's" - - FALSE prefix
        ${GC_DEBIAN_FACE_DIR}/DejaVuSansMono.ttf ${GC_DEBIAN_LICENCE_DIR}/copyright -)
endif()
expect("no face anywhere names the package" - - TRUE none - - "${licence_hint}")
expect("the builder's face is not there" ${work}/nowhere/DejaVuSansMono.ttf - TRUE prefix - -
    "GC_GLYPH_FACE names ${work}/nowhere/DejaVuSansMono.ttf, which is not a file")
expect("the builder's licence is not there" ${builder_face} ${work}/nowhere/LICENSE TRUE none - -
    "GC_GLYPH_FACE_LICENCE names ${work}/nowhere/LICENSE, which is not a file")
expect("a face without a licence names the package" ${work}/lonely/DejaVuSansMono.ttf - TRUE
    none - - "licence of DejaVu Sans Mono .*${licence_hint}.*GC_GLYPH_FACE_LICENCE")

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} case(s) failed")
endif()
message(STATUS "glyph face search: every case as expected")
