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

set(ZORVATH_PRESET_FILES)
foreach(name IN LISTS ZORVATH_PRESET_NAMES)
    list(APPEND ZORVATH_PRESET_FILES "${CMAKE_CURRENT_LIST_DIR}/../resources/presets/${name}.zix")
endforeach()

set(ZORVATH_RESOURCE_FILES ${ZORVATH_PRESET_FILES})

juce_add_binary_data(zorvath_resources
    HEADER_NAME BinaryData.h
    NAMESPACE BinaryData
    SOURCES ${ZORVATH_RESOURCE_FILES})
set_target_properties(zorvath_resources PROPERTIES POSITION_INDEPENDENT_CODE TRUE)
