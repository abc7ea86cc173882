# Every sound and piece of music is synthesised from the tables in assets/sound (see docs/sound.md).
vantrel_sources(synth_sources ${PROJECT_SOURCE_DIR}/tools/synth)
add_executable(vantrel-synth ${synth_sources})
target_link_libraries(vantrel-synth PRIVATE pugixml::pugixml)
# Every build waits for it, so it is optimised whatever the preset.
target_compile_options(vantrel-synth PRIVATE -O2)
set_target_properties(vantrel-synth PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tools)

file(GLOB sound_tables CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/sound/*.xml)
set(sound_directory ${VANTREL_GENERATED_DIR}/sound)
add_custom_command(OUTPUT ${sound_directory}/.built
                   COMMAND ${CMAKE_COMMAND} -E rm -rf ${sound_directory}
                   COMMAND vantrel-synth ${PROJECT_SOURCE_DIR}/assets/sound ${sound_directory}
                   COMMAND ${CMAKE_COMMAND} -E touch ${sound_directory}/.built
                   DEPENDS vantrel-synth ${sound_tables}
                   COMMENT "Synthesising sounds")
add_custom_target(sounds DEPENDS ${sound_directory}/.built)
add_dependencies(resources sounds)
