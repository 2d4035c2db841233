# One manual page from a program's own --help, in English or in a language
# of the catalogue: the program speaks it, help2man writes its headings in it
# and the summary comes from the catalogue.
# cmake -DPROGRAM=… -DSUMMARY=… -DVERSION=… -DOUTPUT=… [-DLANGUAGE_CODE=ja -DLOCALE=ja_JP.UTF-8 -DLOCALEDIR=…]
#       [-DINCLUDE=…] -P manual_page.cmake
set(locale C.UTF-8)
set(name_option --name=${SUMMARY})
set(include_options)
if(LANGUAGE_CODE)
  set(locale ${LOCALE})
  set(environment LANGUAGE=${LANGUAGE_CODE} LC_ALL=${locale})
  execute_process(COMMAND env ${environment} TEXTDOMAINDIR=${LOCALEDIR} gettext -d tarnwick ${SUMMARY}
                  OUTPUT_VARIABLE SUMMARY RESULT_VARIABLE rc)
  # help2man takes --name's bytes for the locale's characters twice over: the
  # NAME section comes from an include, under the heading help2man itself writes.
  execute_process(COMMAND env ${environment} gettext -d help2man NAME OUTPUT_VARIABLE heading RESULT_VARIABLE rc2)
  if(NOT rc EQUAL 0 OR NOT rc2 EQUAL 0)
    message(FATAL_ERROR "gettext could not translate the summary of ${PROGRAM}")
  endif()
  get_filename_component(program ${PROGRAM} NAME_WE)
  file(WRITE ${OUTPUT}.h2m "[${heading}]\n${program} \\- ${SUMMARY}\n")
  set(name_option)
  set(include_options --include=${OUTPUT}.h2m)
endif()
if(INCLUDE)
  list(APPEND include_options --include=${INCLUDE})
endif()
execute_process(COMMAND env LC_ALL=${locale} LANGUAGE=${LANGUAGE_CODE}
                        help2man --no-info --no-discard-stderr --locale=${locale} --section=1 --version-string=${VERSION}
                                 ${name_option} ${include_options} --output=${OUTPUT} ${PROGRAM}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${PROGRAM}")
endif()
execute_process(COMMAND gzip -n -9 -f ${OUTPUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${OUTPUT}")
endif()
