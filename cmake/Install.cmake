# What `make install` and the packages put where.
# Debian's place for a package's documents, whatever the project is called.
set(CMAKE_INSTALL_DOCDIR share/doc/tarnwick)
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(TARNWICK_APP_ID io.github.tarnwick.Tarnwick)
set(resources ${CMAKE_SOURCE_DIR}/app/resources)

# The cipher for programs that link the four functions: the static library,
# its header, a CMake package (Tarnwick::cipher) and a pkg-config file.
set_target_properties(tarnwick_cipher PROPERTIES EXPORT_NAME cipher
                      PUBLIC_HEADER "${CMAKE_SOURCE_DIR}/cipher/openssl.h;${CMAKE_SOURCE_DIR}/cipher/md5.h")
target_include_directories(tarnwick_cipher INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/tarnwick>)
install(TARGETS tarnwick_cipher tarnwick_warnings EXPORT TarnwickTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tarnwick)
install(EXPORT TarnwickTargets NAMESPACE Tarnwick:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Tarnwick)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/TarnwickConfig.cmake.in
                              ${CMAKE_BINARY_DIR}/TarnwickConfig.cmake
                              INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Tarnwick)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/TarnwickConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/TarnwickConfig.cmake ${CMAKE_BINARY_DIR}/TarnwickConfigVersion.cmake
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Tarnwick)

if(WIN32)
  # The Windows zip: the program, its import library, the cipher header, the README.
  install(TARGETS tarnwick RUNTIME DESTINATION . ARCHIVE DESTINATION .)
  install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION .)
  return()
endif()

configure_file(${CMAKE_SOURCE_DIR}/cmake/tarnwick-cipher.pc.in ${CMAKE_BINARY_DIR}/tarnwick-cipher.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tarnwick-cipher.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS tarnwick tarnwick-check tarnwick-cipher RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop: launcher, icons, AppStream data.
# Both with the catalogue's translations merged in (po/CMakeLists.txt).
install(FILES ${TARNWICK_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TARNWICK_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${resources}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages, from each program's own --help: in English, and in each
# language of the catalogue under share/man/LANGUAGE. The summaries are
# cmake/manual_names.sh's, which the catalogue's template reads too.
find_program(HELP2MAN help2man REQUIRED)
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/manual_names.sh summaries REGEX "^[a-z_]+=")
set(man_pages)
foreach(line ${summaries})
  string(REGEX REPLACE "^([a-z_]+)=.*" "\\1" program "${line}")
  string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" summary "${line}")
  string(REPLACE "_" "-" program "${program}")
  # A program's examples, where it has some, from cmake/PROGRAM.h2m (English only).
  set(include ${CMAKE_SOURCE_DIR}/cmake/${program}.h2m)
  set(include_file)
  if(EXISTS ${include})
    set(include_file ${include})
  endif()
  foreach(language "" ${TARNWICK_LANGUAGES})
    set(folder ${CMAKE_BINARY_DIR}/man/${language})
    set(page ${folder}/${program}.1)
    set(options -DOUTPUT=${page})
    if(language)
      list(APPEND options -DLANGUAGE_CODE=${language} -DLOCALE=${TARNWICK_LOCALE_${language}}
                          -DLOCALEDIR=${CMAKE_BINARY_DIR}/share/locale)
      set(destination ${CMAKE_INSTALL_MANDIR}/${language}/man1)
    else()
      list(APPEND options -DINCLUDE=${include_file})
      set(destination ${CMAKE_INSTALL_MANDIR}/man1)
    endif()
    add_custom_command(OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DSUMMARY=${summary} -DVERSION=${PROJECT_VERSION}
              ${options} -P ${CMAKE_SOURCE_DIR}/cmake/manual_page.cmake
      DEPENDS ${program} ${include_file} catalogues ${CMAKE_SOURCE_DIR}/cmake/manual_page.cmake
              ${CMAKE_SOURCE_DIR}/cmake/manual_names.sh VERBATIM)
    list(APPEND man_pages ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${destination})
  endforeach()
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})

# Lintian's tags we keep, each with its reason.
install(FILES ${CMAKE_SOURCE_DIR}/cmake/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME tarnwick)

# The documents, with the copyright and changelog where Debian looks for them.
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -n -9 -c ${CMAKE_SOURCE_DIR}/cmake/changelog > ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/cmake/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
