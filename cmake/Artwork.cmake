# The plug-in's pictures are drawn at build time by a small JUCE program from the embedded fonts.
# Include this file after zorvath_juce exists. It defines:
#   zorvath_artwork_generator   the drawing program
#   zorvath_artwork             the target that writes the eleven PNG files
#   ZORVATH_ARTWORK_DIR         where they are written
#   ZORVATH_IMAGE_FILES         the eleven PNG paths, in the resource table's order
#   ZORVATH_FONTS_DIR           the folder scripts/fetch-fonts fills
#   ZORVATH_FONT_FILES          JostBlack, MontserratBold, MontserratLight, MontserratMedium (.ttf)
#   zorvath_add_artwork_dependencies(<binary data target> [HEADER_NAME <name>])

get_filename_component(ZORVATH_FONTS_DIR "${CMAKE_CURRENT_LIST_DIR}/../resources/fonts" ABSOLUTE)
get_filename_component(_zorvath_artwork_sources_dir "${CMAKE_CURRENT_LIST_DIR}/../resources/artwork" ABSOLUTE)
set(ZORVATH_ARTWORK_DIR "${CMAKE_BINARY_DIR}/artwork")

set(ZORVATH_FONT_FILES)
set(_zorvath_missing_fonts)
foreach(font JostBlack MontserratBold MontserratLight MontserratMedium)
    set(path "${ZORVATH_FONTS_DIR}/${font}.ttf")
    list(APPEND ZORVATH_FONT_FILES "${path}")
    if(NOT EXISTS "${path}")
        list(APPEND _zorvath_missing_fonts "${font}.ttf")
    endif()
endforeach()
if(_zorvath_missing_fonts)
    list(JOIN _zorvath_missing_fonts ", " _zorvath_missing_fonts)
    message(FATAL_ERROR
        "The embedded fonts are missing from ${ZORVATH_FONTS_DIR} (${_zorvath_missing_fonts}).\n"
        "Run scripts/fetch-fonts (or scripts/setup), then configure again.")
endif()

set(ZORVATH_IMAGE_FILES)
foreach(name
        "QX_BG.png"
        "QX_KNOB_BLUE_BIG.png"
        "QX_KNOB_BLUE_SMALL.png"
        "QX_KNOB_PURPLE_BIG.png"
        "QX_KNOB_PURPLE_SMALL.png"
        "QX_KNOB_WHITE_SMALL.png"
        "QX_SLIDER_BLUE.png"
        "QX_SLIDER_PURPLE.png"
        "Zorvath Grid.png"
        "zorv_KNOB_BLACK.png"
        "zorv_KNOB_WHITE.png")
    list(APPEND ZORVATH_IMAGE_FILES "${ZORVATH_ARTWORK_DIR}/${name}")
endforeach()

# juce_add_binary_data insists that its inputs exist when CMake configures, before anything is
# drawn: empty stand-ins satisfy it and are overwritten by the first build.
file(MAKE_DIRECTORY "${ZORVATH_ARTWORK_DIR}")
foreach(image IN LISTS ZORVATH_IMAGE_FILES)
    if(NOT EXISTS "${image}")
        file(TOUCH "${image}")
    endif()
endforeach()

file(GLOB _zorvath_artwork_sources CONFIGURE_DEPENDS "${_zorvath_artwork_sources_dir}/*.cpp")
add_executable(zorvath_artwork_generator ${_zorvath_artwork_sources})
target_link_libraries(zorvath_artwork_generator PRIVATE zorvath_juce)

add_custom_command(
    OUTPUT ${ZORVATH_IMAGE_FILES}
    COMMAND zorvath_artwork_generator "${ZORVATH_FONTS_DIR}" "${ZORVATH_ARTWORK_DIR}"
    DEPENDS zorvath_artwork_generator ${ZORVATH_FONT_FILES}
    COMMENT "Drawing the artwork"
    VERBATIM)
add_custom_target(zorvath_artwork DEPENDS ${ZORVATH_IMAGE_FILES})

# juce_add_binary_data's own step depends only on its list of file names, and its tool leaves
# unchanged files untouched: make the step wait for the pictures, run again whenever a picture
# or a font changes, and mark its outputs fresh so that it does not run on every build.
# Call after juce_add_binary_data(<target> ...), in the same directory.
function(zorvath_add_artwork_dependencies binary_data_target)
    cmake_parse_arguments(ARG "" "HEADER_NAME" "" ${ARGN})
    if(NOT ARG_HEADER_NAME)
        set(ARG_HEADER_NAME BinaryData.h)
    endif()

    add_dependencies(${binary_data_target} zorvath_artwork)

    set(folder "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_${binary_data_target}/JuceLibraryCode")
    file(STRINGS "${folder}/input_file_list" inputs)
    list(LENGTH inputs count)
    set(outputs)
    foreach(index RANGE 1 ${count})
        list(APPEND outputs "${folder}/BinaryData${index}.cpp")
    endforeach()
    list(APPEND outputs "${folder}/${ARG_HEADER_NAME}")

    list(GET outputs 0 first_output)
    add_custom_command(OUTPUT "${first_output}" APPEND
        COMMAND "${CMAKE_COMMAND}" -E touch ${outputs}
        DEPENDS ${ZORVATH_IMAGE_FILES} ${ZORVATH_FONT_FILES})
endfunction()
