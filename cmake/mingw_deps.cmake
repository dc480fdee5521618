# What the mingw-w64 build of the Windows program takes from elsewhere, as
# the setup puts it in place (scripts/setup.sh):
# - nlohmann/json: Debian's header-only package, lent alone (the host's whole
#   include folder would mix Linux headers into the Windows build);
# - Brotli's decoder, compiled from Brotli's sources as Debian ships them
#   (the source package's original tarball, checked by its hash).
set(VOSTREL_NLOHMANN_INCLUDE /usr/include CACHE PATH "Folder that holds nlohmann/json.hpp")
set(VOSTREL_BROTLI_SOURCE ${CMAKE_SOURCE_DIR}/.deps/brotli-1.0.9 CACHE PATH "Brotli's source tree")
if(NOT EXISTS ${VOSTREL_NLOHMANN_INCLUDE}/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp not found under ${VOSTREL_NLOHMANN_INCLUDE} (nlohmann-json3-dev)")
endif()
if(NOT EXISTS ${VOSTREL_BROTLI_SOURCE}/c/dec/decode.c)
  message(FATAL_ERROR "Brotli's sources not found in ${VOSTREL_BROTLI_SOURCE}: run scripts/setup.sh")
endif()

set(lent ${CMAKE_BINARY_DIR}/lent-include)
file(MAKE_DIRECTORY ${lent})
file(CREATE_LINK ${VOSTREL_NLOHMANN_INCLUDE}/nlohmann ${lent}/nlohmann SYMBOLIC)
add_library(nlohmann_json INTERFACE)
target_include_directories(nlohmann_json SYSTEM INTERFACE ${lent})
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json)

file(GLOB brotli_sources ${VOSTREL_BROTLI_SOURCE}/c/common/*.c ${VOSTREL_BROTLI_SOURCE}/c/dec/*.c)
add_library(vostrel_brotli_dec STATIC ${brotli_sources})
target_include_directories(vostrel_brotli_dec SYSTEM PUBLIC ${VOSTREL_BROTLI_SOURCE}/c/include)
set_target_properties(vostrel_brotli_dec PROPERTIES COMPILE_OPTIONS -w)
add_library(PkgConfig::BROTLI ALIAS vostrel_brotli_dec)
