# Nearly every source of the product and of its tests includes JUCE's headers, and reading them
# takes most of such a source's compile time (about 5 s of 6 at -O3). A target with several
# sources reads them once, into a precompiled header of its own (its own flags, so a sanitizer,
# Clang or -march=native build makes its own).
#
#   zorvath_precompile_juce_headers(<target> [<extra header>...])
#
# Sources that set JUCE options before they include JUCE (for example
# JUCE_GUI_BASICS_INCLUDE_XHEADERS) compile without it, as does a target of one or two sources.
option(ZORVATH_PRECOMPILED_HEADERS "Compile JUCE's headers once per target" ON)

function(zorvath_precompile_juce_headers target)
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
    target_precompile_headers(${target} PRIVATE <juce_audio_processors/juce_audio_processors.h> ${ARGN})
endfunction()
