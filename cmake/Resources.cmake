include(${CMAKE_CURRENT_LIST_DIR}/Artwork.cmake)

# The 42 embedded resources, in the fixed resource-table order that the name tables and the
# factory installation rely on: presets 1-27, images 28-36, fonts 37-40, images 41-42.

set(ZORVATH_PRESET_NAMES
    "808 Transition"
    "Acoustic Guitar Less Transient-y"
    "Default"
    "Drum Overheads Analog Detail"
    "Drum Rooms Big Low End"
    "Kick Drum Huge"
    "Kick Drum Metal Tone"
    "Live Bass Crunchy"
    "Live Bass In Yo Face"
    "Live Bass Massive Lows"
    "Live Bass Push N Roll"
    "Loop Beat Excitement 1"
    "Loop Beat Excitement 2"
    "Mastering Crispy High End"
    "Mastering Magic Settings"
    "Mastering Rounded Low End"
    "Mix Ear Wax Removal"
    "Mix Happy Days"
    "Piano Pushing Pianos"
    "Snare Big Thump"
    "Snare Saturated Crack"
    "Synth Bass Crunchy Mids"
    "Synth Bass Massive Low End"
    "Toms Deeper Tone"
    "Vox DAT Voice"
    "Vox Pop Push"
    "Vox Warmer N Brighter")

get_filename_component(_zorvath_presets_dir "${CMAKE_CURRENT_LIST_DIR}/../resources/presets" ABSOLUTE)
set(ZORVATH_PRESET_FILES)
foreach(name IN LISTS ZORVATH_PRESET_NAMES)
    list(APPEND ZORVATH_PRESET_FILES "${_zorvath_presets_dir}/${name}.zix")
endforeach()

# Images 1-9 (background, knobs, sliders, grid) come before the fonts, the two small knobs after.
list(SUBLIST ZORVATH_IMAGE_FILES 0 9 _zorvath_leading_images)
list(SUBLIST ZORVATH_IMAGE_FILES 9 2 _zorvath_trailing_images)
set(ZORVATH_RESOURCE_FILES
    ${ZORVATH_PRESET_FILES}
    ${_zorvath_leading_images}
    ${ZORVATH_FONT_FILES}
    ${_zorvath_trailing_images})

list(LENGTH ZORVATH_RESOURCE_FILES _zorvath_resource_count)
if(NOT _zorvath_resource_count EQUAL 42)
    message(FATAL_ERROR "Expected 42 embedded resources, found ${_zorvath_resource_count}.")
endif()

juce_add_binary_data(zorvath_resources
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${ZORVATH_RESOURCE_FILES})
set_target_properties(zorvath_resources PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
zorvath_add_artwork_dependencies(zorvath_resources)
# The generator only watches its list of names: rebuild the data when a preset file changes too.
add_custom_command(
    OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/juce_binarydata_zorvath_resources/JuceLibraryCode/BinaryData1.cpp"
    APPEND DEPENDS ${ZORVATH_PRESET_FILES})
