# Installation layout and the Debian package.
#
# The programs find their catalog A/b and pictures jpg/ in their own folder
# (the folder of the executable, /proc/self/exe), so they are installed
# together in one private folder; <prefix>/bin holds relative symlinks to
# them. The data itself lives under share/ as the file-system hierarchy
# asks, reached from the program folder through two more symlinks:
#
#   <prefix>/bin/vindral          -> ../lib/vindral/vindral
#   <prefix>/bin/vindral-cli      -> ../lib/vindral/vindral-cli
#   <prefix>/lib/vindral/A        -> ../../share/vindral/A
#   <prefix>/lib/vindral/jpg      -> ../../share/vindral/jpg
#   <prefix>/lib/vindral/norms    -> ../../share/vindral/norms
#   <prefix>/share/applications/vindral.desktop, share/icons/hicolor/...

set(VINDRAL_INSTALL_PROGRAM_DIR "lib/vindral" CACHE STRING
    "Folder under the prefix that holds the programs (the program's folder)")
set(VINDRAL_INSTALL_DATA_DIR "share/vindral" CACHE STRING
    "Folder under the prefix that holds the catalog A/ and the pictures jpg/")
set(VINDRAL_PACKAGE_MAINTAINER "Vindral developers <${VINDRAL_FEEDBACK_ADDRESS}>" CACHE STRING
    "Maintainer field of the Debian package: name <address>")

set(pkg_src ${CMAKE_SOURCE_DIR}/packaging)
set(pkg_out ${CMAKE_BINARY_DIR}/packaging)
set(doc_dir share/doc/vindral)

# Relative symlinks, made in the build folder and installed as they are, so
# that the tree works under DESTDIR and wherever dpkg unpacks it.
function(vindral_install_symlink name target destination)
    set(link ${pkg_out}/links/${destination}/${name})
    get_filename_component(link_dir ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${link_dir})
    file(CREATE_LINK ${target} ${link} SYMBOLIC)
    install(FILES ${link} DESTINATION ${destination})
endfunction()

install(TARGETS vindral vindral-cli RUNTIME DESTINATION ${VINDRAL_INSTALL_PROGRAM_DIR})
# A stripped install (the package) also drops the compilers' notes, as
# Debian's own packages do.
if(CMAKE_OBJCOPY)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            foreach(p vindral vindral-cli)
                execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                    --remove-section=.note
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VINDRAL_INSTALL_PROGRAM_DIR}/\${p}\"
                    COMMAND_ERROR_IS_FATAL ANY)
            endforeach()
        endif()")
endif()
install(DIRECTORY ${VINDRAL_DATA_DIR}/A ${VINDRAL_DATA_DIR}/jpg ${VINDRAL_DATA_DIR}/norms
        DESTINATION ${VINDRAL_INSTALL_DATA_DIR})

file(RELATIVE_PATH to_program /bin /${VINDRAL_INSTALL_PROGRAM_DIR})
file(RELATIVE_PATH to_data /${VINDRAL_INSTALL_PROGRAM_DIR} /${VINDRAL_INSTALL_DATA_DIR})
foreach(program vindral vindral-cli)
    vindral_install_symlink(${program} ${to_program}/${program} bin)
endforeach()
foreach(folder A jpg norms)
    vindral_install_symlink(${folder} ${to_data}/${folder} ${VINDRAL_INSTALL_PROGRAM_DIR})
endforeach()

# Menu entry and icon (packaging/render-icons.sh makes the PNGs from the SVG).
install(FILES ${pkg_src}/vindral.desktop DESTINATION share/applications)
# The project file's type, so that a file manager opens .vindral files with the program.
install(FILES ${pkg_src}/vindral-project.xml DESTINATION share/mime/packages)
install(FILES ${pkg_src}/icons/vindral.svg DESTINATION share/icons/hicolor/scalable/apps)
set(VINDRAL_ICON_SIZES 16 22 24 32 48 64 128 256 512)
foreach(s ${VINDRAL_ICON_SIZES})
    install(FILES ${pkg_src}/icons/${s}x${s}/vindral.png
            DESTINATION share/icons/hicolor/${s}x${s}/apps)
endforeach()

# Manual pages (English and Russian) and the changelog, compressed as Debian
# wants them: gzip -9 without a time stamp.
set(VINDRAL_INSTALLED_PROGRAM_DIR ${CMAKE_INSTALL_PREFIX}/${VINDRAL_INSTALL_PROGRAM_DIR})
set(gzipped)
function(vindral_gzip source output)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9n -c ${source} > ${output}
        DEPENDS ${source}
        COMMENT "Compressing ${output}")
    set(gzipped ${gzipped} ${output} PARENT_SCOPE)
endfunction()
foreach(lang "" "ru/")
    foreach(page vindral vindral-cli)
        set(VERSION ${PROJECT_VERSION})
        set(PROGRAM_DIR ${VINDRAL_INSTALLED_PROGRAM_DIR})
        # Written in UTF-8; installed with groff escapes for everything beyond
        # ASCII, so that any locale reads the page without warnings.
        configure_file(${pkg_src}/man/${lang}${page}.1 ${pkg_out}/man/utf8/${lang}${page}.1 @ONLY)
        add_custom_command(OUTPUT ${pkg_out}/man/${lang}${page}.1
            COMMAND vindral-man-escape ${pkg_out}/man/utf8/${lang}${page}.1
                    ${pkg_out}/man/${lang}${page}.1
            DEPENDS vindral-man-escape ${pkg_out}/man/utf8/${lang}${page}.1
            COMMENT "Escaping ${lang}${page}.1")
        vindral_gzip(${pkg_out}/man/${lang}${page}.1 ${pkg_out}/man/${lang}${page}.1.gz)
        install(FILES ${pkg_out}/man/${lang}${page}.1.gz DESTINATION share/man/${lang}man1)
    endforeach()
endforeach()
vindral_gzip(${pkg_src}/changelog ${pkg_out}/changelog.gz)
add_custom_target(vindral_packaging_files ALL DEPENDS ${gzipped})
install(FILES ${pkg_out}/changelog.gz ${pkg_src}/copyright DESTINATION ${doc_dir})

# The changelog's newest entry names the version the package carries.
file(STRINGS ${pkg_src}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^vindral \\(${PROJECT_VERSION}\\) ")
    message(WARNING "packaging/changelog has no entry for version ${PROJECT_VERSION} "
                    "at its top: add one before making the package")
endif()

# The Debian package (make package, or cpack in the build folder).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vindral)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vindral developers")
set(CPACK_PACKAGE_CONTACT ${VINDRAL_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VINDRAL_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VINDRAL_SITE_ADDRESS})
# Dependencies come from the libraries the programs link (dpkg-shlibdeps);
# the xcb platform and JPEG plugins that Qt loads at run time are in
# libqt6gui6, which the window links anyway. The Russian texts of the
# standard buttons are a translation package of their own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The IFC library's package has no shlibs file, so dpkg-shlibdeps leaves it
# out with a warning: it is named here (CPack adds the found ones to it).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libifcplusplus")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# Debian's Description has one language: the English text comes first and
# the Russian one follows it in the long description. The file's first line
# is the synopsis, the rest the long description.
file(READ ${pkg_src}/description.txt description)
string(STRIP "${description}" description)
string(FIND "${description}" "\n" eol)
string(SUBSTRING "${description}" 0 ${eol} CPACK_PACKAGE_DESCRIPTION_SUMMARY)
math(EXPR eol "${eol} + 1")
string(SUBSTRING "${description}" ${eol} -1 CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)

# The installed tree must work on its own: install into a scratch folder and
# run the programs from there.
if(BUILD_TESTING)
    add_test(NAME install.layout
        COMMAND ${CMAKE_COMMAND}
            -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -DWORK_DIR=${CMAKE_BINARY_DIR}/install-test
            -DBUILD_CLI=$<TARGET_FILE:vindral-cli>
            -DPROGRAM_DIR=${VINDRAL_INSTALL_PROGRAM_DIR}
            -DDATA_DIR=${VINDRAL_INSTALL_DATA_DIR}
            "-DICON_SIZES=${VINDRAL_ICON_SIZES}"
            -P ${pkg_src}/install-test.cmake)
    set_tests_properties(install.layout PROPERTIES LABELS install RESOURCE_LOCK install-test)

    # groff comes with man-db on every Debian; man itself is optional here.
    find_program(GROFF groff)
    find_program(MAN man)
    if(GROFF)
        add_test(NAME install.man_pages
            COMMAND ${CMAKE_COMMAND} -DMAN_DIR=${pkg_out}/man -DGROFF=${GROFF} -DMAN=${MAN}
                    -P ${pkg_src}/man-test.cmake)
    else()
        add_test(NAME install.man_pages COMMAND sh -c
            "echo 'groff is not installed (groff-base)' >&2; exit 1")
    endif()
    set_tests_properties(install.man_pages PROPERTIES LABELS install)

    find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
    if(DESKTOP_FILE_VALIDATE)
        add_test(NAME install.desktop_entry
            COMMAND ${DESKTOP_FILE_VALIDATE} ${pkg_src}/vindral.desktop)
    else()
        add_test(NAME install.desktop_entry COMMAND sh -c
            "echo 'desktop-file-validate is not installed (desktop-file-utils)' >&2; exit 1")
        message(WARNING "desktop-file-validate not found (package desktop-file-utils, "
                        "scripts/setup.sh installs it): the desktop entry test fails")
    endif()
    set_tests_properties(install.desktop_entry PROPERTIES LABELS install)
endif()
