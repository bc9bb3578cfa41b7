# Installs the build into a scratch folder (DESTDIR) with the package's
# prefix and runs the installed programs from another folder: the catalog
# check and a short session must work there and give what the programs of
# the build folder give.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -DBUILD_CLI=... -DPROGRAM_DIR=lib/vindral
#         -DDATA_DIR=share/vindral -DICON_SIZES=... -P install-test.cmake

set(prefix /usr)
set(root ${WORK_DIR}/root)
set(elsewhere ${WORK_DIR}/elsewhere)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${elsewhere})

execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root}
            ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}${err}")
endif()

set(failures "")
macro(fail text)
    string(APPEND failures "  ${text}\n")
endmacro()

# Symlinks must be relative, or they point out of DESTDIR and of the package.
function(expect_symlink link target_file)
    if(NOT IS_SYMLINK ${root}${link})
        set(failures "${failures}  ${link} is not a symlink\n" PARENT_SCOPE)
        return()
    endif()
    file(READ_SYMLINK ${root}${link} to)
    file(REAL_PATH ${root}${link} resolved)
    file(REAL_PATH ${root}${target_file} expected)
    if(IS_ABSOLUTE "${to}")
        set(failures "${failures}  ${link} -> ${to} is absolute\n" PARENT_SCOPE)
    elseif(NOT resolved STREQUAL expected)
        set(failures "${failures}  ${link} -> ${to} does not reach ${target_file}\n" PARENT_SCOPE)
    endif()
endfunction()

set(pdir ${prefix}/${PROGRAM_DIR})
expect_symlink(${prefix}/bin/vindral ${pdir}/vindral)
expect_symlink(${prefix}/bin/vindral-cli ${pdir}/vindral-cli)
expect_symlink(${pdir}/A ${prefix}/${DATA_DIR}/A)
expect_symlink(${pdir}/jpg ${prefix}/${DATA_DIR}/jpg)
expect_symlink(${pdir}/norms ${prefix}/${DATA_DIR}/norms)

set(files
    ${pdir}/A/b ${pdir}/jpg/Talvek.jpg ${pdir}/jpg/shapka.png ${pdir}/jpg/Shema_A.jpg
    ${pdir}/norms/normy.txt
    ${prefix}/share/applications/vindral.desktop
    ${prefix}/share/mime/packages/vindral-project.xml
    ${prefix}/share/icons/hicolor/scalable/apps/vindral.svg
    ${prefix}/share/man/man1/vindral.1.gz ${prefix}/share/man/man1/vindral-cli.1.gz
    ${prefix}/share/man/ru/man1/vindral.1.gz ${prefix}/share/man/ru/man1/vindral-cli.1.gz
    ${prefix}/share/doc/vindral/copyright ${prefix}/share/doc/vindral/changelog.gz)
foreach(s ${ICON_SIZES})
    list(APPEND files ${prefix}/share/icons/hicolor/${s}x${s}/apps/vindral.png)
endforeach()
foreach(f ${files})
    if(NOT EXISTS ${root}${f} OR IS_DIRECTORY ${root}${f})
        fail("${f} is missing")
    endif()
endforeach()
foreach(f ${pdir}/vindral ${pdir}/vindral-cli)
    file(STRINGS ${root}${f} elf LIMIT_COUNT 1 LIMIT_INPUT 4)
    if(NOT elf MATCHES "ELF")
        fail("${f} is not a program")
    endif()
    # The loader searches the system's folders anyway; naming one is an error
    # of the package (lintian's custom-library-search-path).
    file(READ_ELF ${root}${f} RUNPATH runpath RPATH rpath)
    string(REPLACE ":" ";" paths "${runpath}:${rpath}")
    foreach(p ${paths})
        if(p MATCHES "^/(usr/)?lib(64)?(/[a-z0-9_]+-linux-gnu)?/?$")
            fail("${f} has the search path ${p}, a system folder")
        endif()
    endforeach()
endforeach()
file(STRINGS ${root}${prefix}/share/applications/vindral.desktop exec REGEX "^(Exec|Icon)=")
if(NOT exec STREQUAL "Exec=vindral %f;Icon=vindral")
    fail("the desktop entry starts \"${exec}\" instead of vindral with its icon")
endif()
file(STRINGS ${root}${prefix}/share/applications/vindral.desktop mime REGEX "^MimeType=")
file(STRINGS ${root}${prefix}/share/mime/packages/vindral-project.xml type REGEX "mime-type type=")
if(NOT mime MATCHES "application/x-vindral-project" OR NOT type MATCHES "application/x-vindral-project")
    fail("the project file type is not declared by the desktop entry and the MIME package")
endif()
if(failures)
    message(FATAL_ERROR "Installed tree under ${root}:\n${failures}")
endif()

set(cli ${root}${prefix}/bin/vindral-cli)

# Runs a vindral-cli with arguments; sets <var>_rc, <var>_out, <var>_err.
function(run var program)
    execute_process(COMMAND ${program} ${ARGN}
        WORKING_DIRECTORY ${elsewhere}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    set(${var}_rc "${rc}" PARENT_SCOPE)
    set(${var}_out "${out}" PARENT_SCOPE)
    set(${var}_err "${err}" PARENT_SCOPE)
endfunction()

function(expect_ok var what)
    if(NOT "${${var}_rc}" STREQUAL "0")
        message(FATAL_ERROR "${what} exited with ${${var}_rc}:\n${${var}_out}${${var}_err}")
    endif()
endfunction()

# The catalog check, started through the symlink in bin/, reads the catalog
# of the install folder and finds what the build folder's check finds.
run(installed ${cli} check)
expect_ok(installed "installed vindral-cli check")
run(built ${BUILD_CLI} check)
expect_ok(built "vindral-cli check of the build folder")
file(REAL_PATH ${root}${pdir} real_pdir)
string(FIND "${installed_out}" "\n" eol)
string(SUBSTRING "${installed_out}" 0 ${eol} first_line)
string(FIND "${first_line}" "${real_pdir}/A/b" at)
if(at LESS 0)
    message(FATAL_ERROR "installed check did not read ${real_pdir}/A/b:\n${first_line}")
endif()
string(SUBSTRING "${installed_out}" ${eol} -1 installed_rest)
string(FIND "${built_out}" "\n" eol)
string(SUBSTRING "${built_out}" ${eol} -1 built_rest)
if(NOT installed_rest STREQUAL built_rest)
    message(FATAL_ERROR "installed check differs from the build folder's:\n"
                        "--- installed\n${installed_out}--- build folder\n${built_out}")
endif()

# A session: the first type, its first model, its first size when it has a
# list, a calculation. Only the scenario contract is assumed, not the names
# of the demo catalog.
function(quoted text var)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    set(${var} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(last_line text var)
    string(STRIP "${text}" text)
    string(FIND "${text}" "\n" at REVERSE)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${text}" ${at} -1 line)
    set(${var} "${line}" PARENT_SCOPE)
endfunction()

function(first_item json control var)
    string(JSON n ERROR_VARIABLE e LENGTH "${json}" controls ${control} items)
    if(e OR n EQUAL 0)
        message(FATAL_ERROR "no entries in ${control}:\n${json}")
    endif()
    string(JSON item GET "${json}" controls ${control} items 0)
    quoted("${item}" q)
    set(${var} ${q} PARENT_SCOPE)
endfunction()

foreach(locale ru_RU en_US)
    set(script ${elsewhere}/session-${locale}.txt)
    file(WRITE ${script} "dump\n")
    run(s ${cli} run --locale ${locale} ${script})
    expect_ok(s "installed vindral-cli run")
    first_item("${s_out}" Cmb_TipVR type)
    file(APPEND ${script} "choose Cmb_TipVR ${type}\ndump\n")
    run(s ${cli} run --locale ${locale} ${script})
    expect_ok(s "installed vindral-cli run")
    last_line("${s_out}" s_out)
    first_item("${s_out}" Cmb_VidVR model)
    file(APPEND ${script} "choose Cmb_VidVR ${model}\ndump\n")
    run(s ${cli} run --locale ${locale} ${script})
    expect_ok(s "installed vindral-cli run")
    last_line("${s_out}" s_out)
    string(JSON sized GET "${s_out}" controls Cmb_Tprzmr visible)
    if(sized)
        first_item("${s_out}" Cmb_Tprzmr size)
        file(APPEND ${script} "choose Cmb_Tprzmr ${size}\n")
    endif()
    file(APPEND ${script} "click Cmd_Start\ndump\n")

    run(installed ${cli} run --locale ${locale} ${script})
    expect_ok(installed "installed vindral-cli run")
    run(built ${BUILD_CLI} run --locale ${locale} ${script})
    expect_ok(built "vindral-cli run of the build folder")
    if(NOT installed_out STREQUAL built_out)
        file(READ ${script} text)
        message(FATAL_ERROR "installed vindral-cli shows another state than the build "
                            "folder's for\n${text}--- installed\n${installed_out}"
                            "--- build folder\n${built_out}")
    endif()

    # The pictures of the program folder are found: the logo at start-up,
    # the chosen model's picture.
    last_line("${installed_out}" last)
    foreach(control Img_Logo Img_VR)
        string(JSON picture GET "${last}" controls ${control} picture)
        if(NOT picture MATCHES "^jpg/.+" OR NOT EXISTS ${real_pdir}/${picture})
            message(FATAL_ERROR "${control} shows no picture of the install folder "
                                "(${picture}) after\n${type} ${model}")
        endif()
    endforeach()
endforeach()
message(STATUS "installed tree under ${root} works")
