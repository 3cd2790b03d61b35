# The message catalogs against the texts marked in the sources (run by
# ctest with XGETTEXT_COMMAND, SOURCE_DIR and WORK): po/sondax.pot holds
# exactly the marked texts, and every catalog po/<language>.po translates
# each of them.
execute_process(COMMAND ${XGETTEXT_COMMAND} -o ${WORK}/marked.pot WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "xgettext failed")
endif()
set(checks
    "--use-untranslated;${WORK}/marked.pot;${SOURCE_DIR}/po/sondax.pot|po/sondax.pot has a text no longer marked"
    "--use-untranslated;${SOURCE_DIR}/po/sondax.pot;${WORK}/marked.pot|a marked text is missing from po/sondax.pot (cmake --build build --target sondax_pot)")
file(GLOB catalogs ${SOURCE_DIR}/po/*.po)
foreach(po IN LISTS catalogs)
  list(APPEND checks "${po};${WORK}/marked.pot|${po} lacks the translation of a marked text")
endforeach()
foreach(check IN LISTS checks)
  string(REPLACE "|" ";" parts "${check}")
  list(GET parts -1 complaint)
  list(REMOVE_AT parts -1)
  execute_process(COMMAND msgcmp ${parts} RESULT_VARIABLE failed)
  if(failed)
    message(SEND_ERROR "${complaint}")
  endif()
endforeach()
