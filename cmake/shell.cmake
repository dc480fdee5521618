# The executable with the page packed inside it.
add_executable(pack_pages tools/pack_pages.cpp)
target_link_libraries(pack_pages PRIVATE PkgConfig::BROTLI)

set(PACKED_PAGES ${CMAKE_BINARY_DIR}/generated/packed_pages.cpp)
add_custom_command(
  OUTPUT ${PACKED_PAGES}
  COMMAND pack_pages ${PACKED_PAGES} /index.html=${CMAKE_BINARY_DIR}/page/index.html
          /icon.png=${CMAKE_SOURCE_DIR}/icons/icon.png
  DEPENDS pack_pages page ${CMAKE_BINARY_DIR}/page/index.html ${CMAKE_SOURCE_DIR}/icons/icon.png
  COMMENT "Packing the page files")

if(WIN32)
  # Needs the WebView2 SDK: -DWEBVIEW2_SDK_DIR=<folder of the Microsoft.Web.WebView2 package>
  set(WEBVIEW2_SDK_DIR "" CACHE PATH "Folder of the WebView2 SDK package")
  add_executable(vostrel WIN32 shell/platform/windows/main_windows.cpp shell/platform/windows/vostrel.rc ${PACKED_PAGES})
  target_include_directories(vostrel PRIVATE ${WEBVIEW2_SDK_DIR}/build/native/include)
  target_link_libraries(vostrel PRIVATE vostrel_shell_front
    ${WEBVIEW2_SDK_DIR}/build/native/x64/WebView2LoaderStatic.lib
    user32 ole32 shell32 shlwapi version advapi32)
  target_compile_definitions(vostrel PRIVATE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
else()
  pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1)
  add_executable(vostrel shell/platform/linux/main_linux.cpp ${PACKED_PAGES})
  target_link_libraries(vostrel PRIVATE vostrel_shell_front PkgConfig::WEBKIT)
endif()
set_target_properties(vostrel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/shell)
