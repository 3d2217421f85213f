# CLERESTINE_LO_HOME: LibreOffice's installation with its SDK (Debian's libreoffice-dev), or
# empty when the SDK is missing; the office-backed engine is then left out of the build.
find_path(CLERESTINE_LO_HOME NAMES sdk/bin/cppumaker program/types/offapi.rdb
  PATHS /usr/lib/libreoffice /opt/libreoffice NO_DEFAULT_PATH)
if(CLERESTINE_LO_HOME)
  message(STATUS "LibreOffice SDK: ${CLERESTINE_LO_HOME}")
else()
  set(CLERESTINE_LO_HOME "")
  message(STATUS "LibreOffice SDK not found: legacy documents will not be handled (install libreoffice-dev)")
endif()
