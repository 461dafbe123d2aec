# Nearly every source of the product and of its tests includes JUCE's headers, and reading them
# takes most of such a source's compile time (about 5 s of 6 at -O3). A target with several
# sources reads them once, into a precompiled header of its own (its own flags, so a sanitizer,
# Clang or -march=native build makes its own).
#
#   zorvath_precompile_juce_headers(<target> [REUSE_FROM <other target>])
#
# REUSE_FROM takes the other target's precompiled header instead of making one: the test programs
# all share the one of their common main, as each header takes up to half a minute to make. The
# other target must compile with the same flags; definitions of its own that the headers never
# read (a screenshot folder, say) do not matter.
#
# Sources that set JUCE options before they include JUCE (for example
# JUCE_GUI_BASICS_INCLUDE_XHEADERS) compile without it, as does a target of one or two sources.
option(ZORVATH_PRECOMPILED_HEADERS "Compile JUCE's headers once per target" ON)
# The one header that brings in every JUCE module the product's sources use.
set(ZORVATH_PRECOMPILED_JUCE_HEADER <juce_audio_processors/juce_audio_processors.h>)

function(zorvath_precompile_juce_headers target)
    cmake_parse_arguments(ARG "" "REUSE_FROM" "" ${ARGN})
    if(NOT ZORVATH_PRECOMPILED_HEADERS)
        return()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(count 0)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        if(NOT IS_ABSOLUTE "${source}")
            set(source "${source_dir}/${source}")
        endif()
        file(STRINGS "${source}" juce_options REGEX "^[ \t]*#[ \t]*define[ \t]+JUCE_")
        if(juce_options)
            set_source_files_properties("${source}" TARGET_DIRECTORY ${target}
                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        else()
            math(EXPR count "${count} + 1")
        endif()
    endforeach()
    if(count LESS 3)
        return()
    endif()
    if(ARG_REUSE_FROM)
        target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
    else()
        target_precompile_headers(${target} PRIVATE ${ZORVATH_PRECOMPILED_JUCE_HEADER})
    endif()
endfunction()
