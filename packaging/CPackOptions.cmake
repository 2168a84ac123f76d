# Read by cpack for each generator. The archive unpacks into one folder of its own; the Debian
# package puts that same tree under /opt.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /opt/morvanta-2015)
endif()
