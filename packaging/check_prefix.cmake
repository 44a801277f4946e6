# Read by cpack: a Debian package installs under /usr, and the launcher's way to
# the program and the README were made for the prefix the build was configured with.
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "the Debian package needs a build configured with "
                      "-DCMAKE_INSTALL_PREFIX=/usr (this one has ${CMAKE_INSTALL_PREFIX}); "
                      "scripts/package makes one")
endif()
