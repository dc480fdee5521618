# The executable with the page packed inside it.
if(MINGW)
  # The page as the native build packed it (its packer runs on this machine).
  set(VOSTREL_PACKED_PAGES "" CACHE FILEPATH "packed_pages.cpp written by the native build")
  if(NOT EXISTS "${VOSTREL_PACKED_PAGES}")
    message(FATAL_ERROR "VOSTREL_PACKED_PAGES: the native build's generated/packed_pages.cpp is needed")
  endif()
  set(PACKED_PAGES ${VOSTREL_PACKED_PAGES})
else()
  add_executable(pack_pages tools/pack_pages.cpp)
  target_link_libraries(pack_pages PRIVATE PkgConfig::BROTLI)

  # The program's page folder whole, in one stream (its index.html, modules
  # and WebAssembly files); the workbook and PDF writers, the spreadsheet
  # reader and the icon each alone. From `dir`, the page's (build/page) or
  # the test page's.
  function(vostrel_pack_pages out dir page_target what)
    add_custom_command(
      OUTPUT ${out}
      COMMAND pack_pages ${out} /=${dir}/program/
              /excel-writer.js=${dir}/excel-writer.js /pdf-writer.js=${dir}/pdf-writer.js
              /sheet-reader.js=${dir}/sheet-reader.js /icon.png=${CMAKE_SOURCE_DIR}/icons/icon.png
      DEPENDS pack_pages ${page_target} ${dir}/program/index.html ${dir}/excel-writer.js ${dir}/pdf-writer.js
              ${dir}/sheet-reader.js ${CMAKE_SOURCE_DIR}/icons/icon.png
      COMMENT "Packing the ${what} files")
  endfunction()
  set(PACKED_PAGES ${CMAKE_BINARY_DIR}/generated/packed_pages.cpp)
  vostrel_pack_pages(${PACKED_PAGES} ${CMAKE_BINARY_DIR}/page page "page")
endif()

set(WINDOWS_SOURCES shell/platform/windows/main_windows.cpp shell/platform/windows/script_dialog.cpp
  shell/platform/windows/fatal.cpp shell/platform/windows/webview2_environment.cpp
  shell/platform/windows/file_dialogs.cpp shell/platform/windows/dropped_files.cpp)
set(WINDOWS_LIBRARIES user32 ole32 shell32 shlwapi version advapi32 comdlg32 dwmapi uuid)

if(MINGW)
  # The program's own WebView2 declarations (webview2_api.h) and its own
  # way to the runtime (webview2_environment.cpp): one file that imports
  # system libraries alone, the C and C++ runtimes linked in.
  enable_language(RC)
  set(WINDOWS_RC ${CMAKE_SOURCE_DIR}/shell/platform/windows/vostrel.rc)
  set_source_files_properties(${WINDOWS_RC} PROPERTIES OBJECT_DEPENDS
    "${CMAKE_SOURCE_DIR}/icons/icon.ico;${VOSTREL_WINDOWS_GENERATED}/vostrel.manifest;${VOSTREL_WINDOWS_GENERATED}/app_info.h")
  add_executable(vostrel WIN32 ${WINDOWS_SOURCES} ${WINDOWS_RC} ${PACKED_PAGES})
  target_include_directories(vostrel PRIVATE ${CMAKE_SOURCE_DIR} ${VOSTREL_WINDOWS_GENERATED})
  target_link_libraries(vostrel PRIVATE vostrel_shell_front ${WINDOWS_LIBRARIES})
  target_compile_definitions(vostrel PRIVATE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
  target_compile_options(vostrel PRIVATE ${WARNINGS})
  target_link_options(vostrel PRIVATE -static -municode -s)
elseif(WIN32)
  # Needs the WebView2 SDK: -DWEBVIEW2_SDK_DIR=<folder of the Microsoft.Web.WebView2 package>
  set(WEBVIEW2_SDK_DIR "" CACHE PATH "Folder of the WebView2 SDK package")
  set(WEBVIEW2_LOADER ${WEBVIEW2_SDK_DIR}/build/native/x64/WebView2LoaderStatic.lib)
  if(NOT EXISTS ${WEBVIEW2_SDK_DIR}/build/native/include/WebView2.h OR NOT EXISTS ${WEBVIEW2_LOADER})
    message(FATAL_ERROR "WebView2 SDK not found: set WEBVIEW2_SDK_DIR to the unpacked Microsoft.Web.WebView2 package")
  endif()
  enable_language(RC)
  set(WINDOWS_RC ${CMAKE_SOURCE_DIR}/shell/platform/windows/vostrel.rc)
  set_source_files_properties(${WINDOWS_RC} PROPERTIES OBJECT_DEPENDS
    "${CMAKE_SOURCE_DIR}/icons/icon.ico;${VOSTREL_WINDOWS_GENERATED}/vostrel.manifest;${VOSTREL_WINDOWS_GENERATED}/app_info.h")
  add_executable(vostrel WIN32 ${WINDOWS_SOURCES} ${WINDOWS_RC} ${PACKED_PAGES})
  # The resource script finds its files here too: the repository root, and
  # the header and manifest the build writes (cmake/app_config.cmake).
  target_include_directories(vostrel PRIVATE ${CMAKE_SOURCE_DIR} ${VOSTREL_WINDOWS_GENERATED}
    ${WEBVIEW2_SDK_DIR}/build/native/include)
  target_link_libraries(vostrel PRIVATE vostrel_shell_front ${WEBVIEW2_LOADER} ${WINDOWS_LIBRARIES})
  target_compile_definitions(vostrel PRIVATE UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN VOSTREL_WEBVIEW2_SDK)
  if(MSVC)
    # The manifest comes from the resource script; a second one would clash.
    target_link_options(vostrel PRIVATE /MANIFEST:NO)
  endif()
else()
  # 2.40: a download may wait for its save dialog (decide-destination answered later).
  pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1>=2.40)
  set(LINUX_SOURCES shell/platform/linux/main_linux.cpp)
  add_executable(vostrel ${LINUX_SOURCES} ${PACKED_PAGES})
  target_link_libraries(vostrel PRIVATE vostrel_shell_front PkgConfig::WEBKIT)
  if(VOSTREL_TESTS AND VOSTREL_PAGE)
    # The program the tests of the real window run: the same, with the test
    # page (cmake/page.cmake) packed in place of the shipped one.
    set(PACKED_TEST_PAGES ${CMAKE_BINARY_DIR}/generated/packed_test_pages.cpp)
    vostrel_pack_pages(${PACKED_TEST_PAGES} ${CMAKE_BINARY_DIR}/page/test test_page "test page")
    add_executable(vostrel-test ${LINUX_SOURCES} ${PACKED_TEST_PAGES})
    target_link_libraries(vostrel-test PRIVATE vostrel_shell_front PkgConfig::WEBKIT)
    set_target_properties(vostrel-test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/shell)
  endif()
endif()
if(MINGW)
  set_target_properties(vostrel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
else()
  set_target_properties(vostrel PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/shell)
endif()
# The executable's size, printed with every build that changes it.
add_custom_command(TARGET vostrel POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:vostrel> -P ${CMAKE_SOURCE_DIR}/cmake/print_size.cmake
  VERBATIM)
