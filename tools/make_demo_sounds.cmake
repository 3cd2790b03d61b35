# Demo sounds for the work directory, synthesised at build time and written
# with the editor's own VOC writer into ${CMAKE_BINARY_DIR}/demo/.
add_executable(make_demo_sounds ${CMAKE_CURRENT_LIST_DIR}/make_demo_sounds.cpp)
target_link_libraries(make_demo_sounds PRIVATE sondax_editor sondax_machine)

set(demo_dir ${CMAKE_BINARY_DIR}/demo)
set(demo_files)
foreach(sound CHORD SWEEP DRUMS PINGPONG)
  list(APPEND demo_files ${demo_dir}/${sound}.VOC ${demo_dir}/${sound}._OC)
endforeach()
add_custom_command(OUTPUT ${demo_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${demo_dir}
  COMMAND make_demo_sounds ${demo_dir}
  DEPENDS make_demo_sounds
  COMMENT "Making the demo sounds")
add_custom_target(sondax_demo_sounds ALL DEPENDS ${demo_files})
