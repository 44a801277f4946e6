# Read by cpack: a Debian package installs under /usr, and the README was made
# for the prefix the build was configured with.
if(NOT CPACK_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "the Debian package needs a build configured with "
                      "-DCMAKE_INSTALL_PREFIX=/usr (this one has ${CPACK_INSTALL_PREFIX}); "
                      "scripts/package makes one")
endif()
