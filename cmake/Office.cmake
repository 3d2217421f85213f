# CLERESTINE_LO_HOME: LibreOffice's installation with its SDK (Debian's libreoffice-dev), or
# empty when the SDK is missing or CLERESTINE_OFFICE is OFF; the office-backed engine is then left
# out of the build.
option(CLERESTINE_OFFICE "Handle legacy formats through LibreOffice when its SDK is installed" ON)
if(NOT CLERESTINE_OFFICE)
  set(CLERESTINE_LO_HOME "")
  message(STATUS "LibreOffice engine left out (CLERESTINE_OFFICE=OFF)")
  return()
endif()
find_path(CLERESTINE_LO_HOME NAMES sdk/bin/cppumaker program/types/offapi.rdb
  PATHS /usr/lib/libreoffice /opt/libreoffice NO_DEFAULT_PATH)
if(CLERESTINE_LO_HOME)
  message(STATUS "LibreOffice SDK: ${CLERESTINE_LO_HOME}")
else()
  set(CLERESTINE_LO_HOME "")
  message(STATUS "LibreOffice SDK not found: legacy documents will not be handled (install libreoffice-dev)")
endif()
