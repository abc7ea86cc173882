# The programs find everything beside their bin/ folder: assets/ and content/ as authored, generated/ as built.
foreach(folder assets content)
    file(RELATIVE_PATH target ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR}/${folder})
    file(CREATE_LINK ${target} ${PROJECT_BINARY_DIR}/${folder} SYMBOLIC)
endforeach()

set(VANTREL_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${VANTREL_GENERATED_DIR})

add_custom_target(resources)
