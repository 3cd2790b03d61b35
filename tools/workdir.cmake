# build/share/sondax: the data the program ships (SONDAX.INI, the panel
# picture sondax.000, the demo sounds with their descriptions), laid out as
# it is installed, so that the build tree's sondax finds it as the installed
# one does. build/work: a ready working directory with the same files.
set(share ${CMAKE_BINARY_DIR}/share/sondax)
set(workdir ${CMAKE_BINARY_DIR}/work)
add_custom_target(sondax_workdir ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${share} ${workdir}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different
          ${CMAKE_SOURCE_DIR}/assets/SONDAX.INI ${CMAKE_BINARY_DIR}/sondax.000 ${share}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_BINARY_DIR}/demo ${share}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${share} ${workdir}
  DEPENDS sondax_panel sondax_demo_sounds
  COMMENT "Preparing the shipped data build/share/sondax and the working directory build/work")
