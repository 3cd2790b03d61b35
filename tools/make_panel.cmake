# The panel picture sondax.000, drawn by make_panel with the editor's own
# drawing layer on the emulated VGA.
add_executable(make_panel ${CMAKE_CURRENT_LIST_DIR}/make_panel.cpp ${CMAKE_CURRENT_LIST_DIR}/make_panel_pcx.cpp)
target_link_libraries(make_panel PRIVATE sondax_editor sondax_machine)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/sondax.000
  COMMAND make_panel ${CMAKE_BINARY_DIR}/sondax.000
  DEPENDS make_panel
  COMMENT "Drawing the panel picture sondax.000")
add_custom_target(sondax_panel ALL DEPENDS ${CMAKE_BINARY_DIR}/sondax.000)

# The screen tests and benchmarks load the picture: build it before them.
# They are defined after this folder, so the link is made at the end.
function(sondax_panel_before_users)
  foreach(user IN ITEMS test_ui test_e2e ui_bench sondax_bench)
    if(TARGET ${user})
      add_dependencies(${user} sondax_panel)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL sondax_panel_before_users)
