# The man page sondax.1, made from docs/command-line.md.
add_executable(make_manpage ${CMAKE_CURRENT_LIST_DIR}/make_manpage.cpp)

add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/sondax.1
  COMMAND make_manpage ${CMAKE_SOURCE_DIR}/docs/command-line.md ${CMAKE_BINARY_DIR}/sondax.1
  DEPENDS make_manpage ${CMAKE_SOURCE_DIR}/docs/command-line.md
  COMMENT "Making the man page sondax.1")
add_custom_target(sondax_manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/sondax.1)
