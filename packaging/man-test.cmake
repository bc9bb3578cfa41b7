# The installed manual pages read alike in every locale: groff gives no
# warning for them under the C locale or UTF-8, man(1) none either, the
# pages hold nothing beyond ASCII, and the UTF-8 rendering keeps the
# Cyrillic of the examples.
#
#   cmake -DMAN_DIR=<build>/packaging/man -DMAN=... -DGROFF=... -P man-test.cmake

set(failures "")
foreach(page vindral.1 vindral-cli.1 ru/vindral.1 ru/vindral-cli.1)
    set(file ${MAN_DIR}/${page})
    if(NOT EXISTS ${file})
        string(APPEND failures "  ${page}: not built\n")
        continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C grep -n -P "[\\x80-\\xFF]" ${file}
        RESULT_VARIABLE beyond OUTPUT_VARIABLE lines)
    if(beyond EQUAL 0)
        string(APPEND failures "  ${page}: holds bytes beyond ASCII:\n${lines}\n")
    endif()
    set(runs
        "C|${GROFF}|-ww|-Tutf8|-mandoc|-z|${file}"
        "C|${GROFF}|-ww|-Tascii|-mandoc|-z|${file}"
        "C.UTF-8|${GROFF}|-ww|-Tutf8|-mandoc|-z|${file}")
    if(MAN)
        list(APPEND runs "C|${MAN}|-l|${file}" "C.UTF-8|${MAN}|-l|${file}")
    endif()
    foreach(run ${runs})
        string(REPLACE "|" ";" args "${run}")
        list(POP_FRONT args locale)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=${locale} MANWIDTH=80
                                MAN_KEEP_FORMATTING= ${args}
            RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
            string(APPEND failures "  ${page} (LC_ALL=${locale} ${args}): ${rc}\n${err}\n")
        endif()
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
                            ${GROFF} -Tutf8 -mandoc -P-cbou ${file}
        OUTPUT_VARIABLE rendered ERROR_QUIET)
    if(page MATCHES "cli" AND NOT rendered MATCHES "choose Cmb_TipVR Решетки")
        string(APPEND failures "  ${page}: the example lost its Cyrillic:\n${rendered}\n")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "manual pages:\n${failures}")
endif()
