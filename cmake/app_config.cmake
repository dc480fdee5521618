# The program's name, identifier, maker and version are written once, in
# shell/front/app_config.h. This reads them from there (before project(),
# which takes the version) and writes them into what cannot include that
# header: the Windows resource script's version block and the application
# manifest, under build/generated/windows/ (made on every platform, so the
# native tests see them too). Editing the header runs CMake again.
set(APP_CONFIG ${CMAKE_CURRENT_LIST_DIR}/../shell/front/app_config.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${APP_CONFIG})
file(READ ${APP_CONFIG} app_config_text)

# The text of `inline constexpr std::string_view NAME = "…";` into OUT.
function(read_app_config name out)
  if(NOT app_config_text MATCHES "std::string_view ${name} = \"([^\"]*)\";")
    message(FATAL_ERROR "shell/front/app_config.h: ${name} not found")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

read_app_config(kProductName VOSTREL_PRODUCT_NAME)
read_app_config(kIdentifier VOSTREL_IDENTIFIER)
read_app_config(kCompany VOSTREL_COMPANY)
read_app_config(kVersion VOSTREL_VERSION)
if(NOT VOSTREL_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "shell/front/app_config.h: kVersion \"${VOSTREL_VERSION}\" is not three numbers joined by dots")
endif()
# Windows writes a file's version as four numbers.
set(VOSTREL_VERSION_COMMAS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},${CMAKE_MATCH_3},0")
set(VOSTREL_VERSION_FOUR "${VOSTREL_VERSION}.0")

set(VOSTREL_WINDOWS_GENERATED ${CMAKE_BINARY_DIR}/generated/windows)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../shell/platform/windows/app_info.h.in
  ${VOSTREL_WINDOWS_GENERATED}/app_info.h @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../shell/platform/windows/vostrel.manifest.in
  ${VOSTREL_WINDOWS_GENERATED}/vostrel.manifest @ONLY)
