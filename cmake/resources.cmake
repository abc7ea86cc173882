# The programs find everything beside their bin/ folder: assets/ and content/ as authored, generated/ as built.
foreach(folder assets content)
    file(RELATIVE_PATH target ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/${folder})
    file(CREATE_LINK ${target} ${PROJECT_BINARY_DIR}/${folder} SYMBOLIC)
endforeach()

set(VANTREL_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${VANTREL_GENERATED_DIR})

add_custom_target(resources)

foreach(font Cabin-Medium.otf Cabin-MediumItalic.otf Cabin-Bold.otf LeagueSpartan-Bold.otf DejaVuSans.ttf)
    find_file(VANTREL_FONT_${font} ${font} REQUIRED PATHS /usr/share/fonts /usr/local/share/fonts
              PATH_SUFFIXES opentype/cabin opentype/league-spartan truetype/dejavu)
    configure_file(${VANTREL_FONT_${font}} ${VANTREL_GENERATED_DIR}/fonts/${font} COPYONLY)
endforeach()

# Runs on every build, since any file may start to mention a drawing; it writes only those that are missing.
find_program(NODE_PROGRAM node REQUIRED)
add_custom_target(drawings COMMAND ${NODE_PROGRAM} ${PROJECT_SOURCE_DIR}/tools/drawings.mjs
                                   ${VANTREL_GENERATED_DIR}/drawings VERBATIM)
add_dependencies(resources drawings)
