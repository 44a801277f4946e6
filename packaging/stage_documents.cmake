# Run at install time: makes the documentation folder's files in
# SELVANO_STAGING. The README for the director is a head of its own followed by
# the program's README from "Where the files are" up to the developers'
# commands; the changelog and the manual page are gzipped without a time stamp,
# as Debian wants them. A changelog or an AppStream release that does not name
# the version being installed stops the install: the package would lie.
file(MAKE_DIRECTORY "${SELVANO_STAGING}")

function(selvano_require_version file pattern)
  file(READ "${SELVANO_PACKAGING_DIR}/${file}" content)
  string(REGEX MATCH "${pattern}" found "${content}")
  if(NOT CMAKE_MATCH_1 STREQUAL SELVANO_VERSION)
    message(FATAL_ERROR "packaging/${file} names version '${CMAKE_MATCH_1}', the program is "
                        "${SELVANO_VERSION}: add an entry for ${SELVANO_VERSION} first")
  endif()
endfunction()
selvano_require_version(changelog "^selvano \\(([^)]+)\\)")
selvano_require_version(${SELVANO_APP_ID}.metainfo.xml "<release version=\"([^\"]+)\"")

set(readme_path "${SELVANO_SOURCE_DIR}/README.md")
file(READ "${readme_path}" readme)
set(first_heading "### Where the files are")
set(end_heading "\n## Commands")
string(FIND "${readme}" "${first_heading}" first)
string(FIND "${readme}" "${end_heading}" end)
if(first EQUAL -1 OR end EQUAL -1 OR end LESS first)
  message(FATAL_ERROR "${readme_path}: the headings '${first_heading}' and '## Commands' that "
                      "bound the director's part of it are missing or out of order")
endif()
math(EXPR length "${end} - ${first} + 1")
string(SUBSTRING "${readme}" ${first} ${length} director_part)
set(SELVANO_PROGRAM "${CMAKE_INSTALL_PREFIX}/${SELVANO_PROGRAM_DIR}/selvano")
configure_file("${SELVANO_PACKAGING_DIR}/README.head.in" "${SELVANO_STAGING}/README.head" @ONLY)
file(READ "${SELVANO_STAGING}/README.head" head)
file(WRITE "${SELVANO_STAGING}/README" "${head}${director_part}")

foreach(source changelog selvano.1)
  execute_process(COMMAND gzip -9nc
    INPUT_FILE "${SELVANO_PACKAGING_DIR}/${source}"
    OUTPUT_FILE "${SELVANO_STAGING}/${source}.gz"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip of packaging/${source} failed: ${status}")
  endif()
endforeach()
