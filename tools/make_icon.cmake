# The desktop icon sondax.png, cut from the first-screen preview of the panel
# picture (make_panel --preview).
add_executable(make_icon ${CMAKE_CURRENT_LIST_DIR}/make_icon.cpp)
target_link_libraries(make_icon PRIVATE PNG::PNG)

set(icon_dir ${CMAKE_BINARY_DIR}/icon)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/sondax.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND make_panel ${icon_dir}/sondax.000 --preview ${icon_dir}/panel.ppm
  COMMAND make_icon ${icon_dir}/panel.ppm ${CMAKE_BINARY_DIR}/sondax.png
  DEPENDS make_panel make_icon
  COMMENT "Cutting the desktop icon from the panel picture")
add_custom_target(sondax_icon ALL DEPENDS ${CMAKE_BINARY_DIR}/sondax.png)
