# Installing and packaging schet.
#
# On Linux and the other POSIX systems `cmake --install` puts the binary in bin/ and the manual
# pages, English and Russian, in section 6 (console games and drills), and `cpack` makes a .deb of
# the same files under /usr. Debian wants manual pages gzip-compressed in a package, while an
# install into a prefix by hand keeps them plain; so the compressed copies are made at build time
# and installed by a component that only the package asks for.
#
# On Windows the package is a zip that unpacks into one folder holding schet.exe and a read-me.

set(CPACK_PACKAGE_NAME schet)
set(CPACK_PACKAGE_VENDOR "schet")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console drill in mental arithmetic (счёт)")
set(SCHET_MAINTAINER "schet maintainers <schet@example.org>"
    CACHE STRING "Maintainer named in the packages")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  install(TARGETS schet RUNTIME DESTINATION .)

  # The read-me is kept in the repository as plain UTF-8 with line feeds; Windows users get it
  # with a byte order mark and CR LF line ends, so that every editor shows the Russian right.
  set(readme_source ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/README.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${readme_source})
  file(READ ${readme_source} readme)
  string(REPLACE "\n" "\r\n" readme "${readme}")
  string(ASCII 239 187 191 byte_order_mark)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/packaging/README.txt "${byte_order_mark}${readme}")
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/README.txt DESTINATION .)

  set(CPACK_GENERATOR ZIP)
else()
  include(GNUInstallDirs)
  find_program(GZIP_EXECUTABLE gzip REQUIRED)

  install(TARGETS schet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)

  # Each page: its source under man/, where it goes under the manual directory.
  set(man_pages
      "man/schet.6|man6"
      "man/ru/schet.6|ru/man6")
  set(compressed_pages)
  foreach(entry IN LISTS man_pages)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 source)
    list(GET entry 1 section_dir)
    set(plain ${CMAKE_CURRENT_BINARY_DIR}/man/${section_dir}/schet.6)
    # -n leaves the name and the time out of the gzip header, so the package is reproducible.
    add_custom_command(
      OUTPUT ${plain}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${plain}
      COMMAND ${GZIP_EXECUTABLE} -9nf ${plain}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source}
      COMMENT "Compressing ${source}"
      VERBATIM)
    list(APPEND compressed_pages ${plain}.gz)
    install(FILES ${source} DESTINATION ${CMAKE_INSTALL_MANDIR}/${section_dir} COMPONENT man)
    install(FILES ${plain}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/${section_dir}
            COMPONENT packaged_man EXCLUDE_FROM_ALL)
  endforeach()
  add_custom_target(man_pages ALL DEPENDS ${compressed_pages})

  # One .deb holding the program and the compressed pages.
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_COMPONENTS_ALL program packaged_man)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_NAME schet)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SCHET_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # CPack puts the summary above this as the synopsis line.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "schet asks one learner random questions in mental arithmetic: addition and
subtraction of small and two-digit numbers, the multiplication table and
exact division, chosen from a menu. It judges every answer in colour, shows
the seconds it took and reports right and wrong answers, their percentage
and the times after every tenth answer. Every word it shows is Russian.")
endif()

include(CPack)
