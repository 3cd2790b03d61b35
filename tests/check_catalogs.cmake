# The message catalogs against the texts marked in the sources (run by
# ctest with XGETTEXT_COMMAND, SOURCE_DIR and WORK): po/sondax.pot holds
# exactly the marked texts, and every catalog po/<language>.po translates
# each of them.
execute_process(COMMAND ${XGETTEXT_COMMAND} -o ${WORK}/marked.pot WORKING_DIRECTORY ${SOURCE_DIR}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "xgettext failed")
endif()

# msgcmp: every message of `reference` is in `definitions` (translated,
# unless --use-untranslated comes first).
function(expect complaint)
  execute_process(COMMAND msgcmp ${ARGN} RESULT_VARIABLE failed)
  if(failed)
    message(SEND_ERROR "${complaint}")
  endif()
endfunction()

set(template ${SOURCE_DIR}/po/sondax.pot)
expect("po/sondax.pot has a text that is no longer marked" --use-untranslated ${WORK}/marked.pot ${template})
expect("a marked text is missing from po/sondax.pot (cmake --build build --target sondax_pot)"
       --use-untranslated ${template} ${WORK}/marked.pot)
file(GLOB catalogs ${SOURCE_DIR}/po/*.po)
foreach(po IN LISTS catalogs)
  expect("${po} lacks the translation of a marked text" ${po} ${WORK}/marked.pot)
endforeach()
