# build/work: a ready working directory for the editor, with SONDAX.INI,
# the panel picture sondax.000 and the demo sounds with their descriptions.
set(workdir ${CMAKE_BINARY_DIR}/work)
add_custom_target(sondax_workdir ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${workdir}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${CMAKE_SOURCE_DIR}/assets/SONDAX.INI ${CMAKE_BINARY_DIR}/sondax.000 ${workdir}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/demo ${workdir}
  DEPENDS sondax_panel sondax_demo_sounds
  COMMENT "Preparing the working directory build/work")
