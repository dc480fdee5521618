# The WebAssembly core (its own CMake project under the Emscripten toolchain)
# and the page bundled twice: into one self-contained index.html for a
# browser, and as the program serves it, its modules and WebAssembly as
# files of their own (program/). With the tests, the page once more in both
# forms under test/, around the core's test build, which also holds the
# exports only tests call (page/bindings/test/); the tests load that page.
include(ExternalProject)

find_program(NODE node REQUIRED)
find_file(EMSCRIPTEN_TOOLCHAIN Emscripten.cmake
  PATHS /usr/share/emscripten/cmake/Modules/Platform $ENV{EMSDK}/upstream/emscripten/cmake/Modules/Platform
  NO_DEFAULT_PATH REQUIRED)

set(EMSCRIPTEN_NODE_PATH "/usr/share/nodejs" CACHE PATH "Where Emscripten's JavaScript tools find their modules")

set(PAGE_OUT ${CMAKE_BINARY_DIR}/page)
set(CORE_MODULE ${PAGE_OUT}/vostrel-core.mjs)
set(DBENGINE_MODULE ${PAGE_OUT}/vostrel-dbengine.mjs)
set(TEST_PAGE_OUT ${PAGE_OUT}/test)
set(TEST_CORE_MODULE ${TEST_PAGE_OUT}/vostrel-core.mjs)

ExternalProject_Add(wasm_core
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/page/bindings
  BINARY_DIR ${CMAKE_BINARY_DIR}/wasm
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${EMSCRIPTEN_TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
             -DPAGE_OUT=${PAGE_OUT} -DNLOHMANN_JSON_INCLUDE=${NLOHMANN_JSON_INCLUDE}
             -DSQLITE_DIR=${SQLITE_DIR}
  # Emscripten's JS tools find their modules through NODE_PATH (Debian's
  # packaging puts them under /usr/share/nodejs).
  BUILD_COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${EMSCRIPTEN_NODE_PATH} ${CMAKE_COMMAND} --build <BINARY_DIR>
  BUILD_BYPRODUCTS ${CORE_MODULE} ${DBENGINE_MODULE} ${TEST_CORE_MODULE}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)

file(GLOB_RECURSE PAGE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/page/*.js ${CMAKE_SOURCE_DIR}/page/*.css ${CMAKE_SOURCE_DIR}/page/*.html)
# The page bundled into `dir` from the modules there: the single file, the
# program's folder, and the writers and the spreadsheet reader beside them.
function(vostrel_bundle_page dir core_module what)
  add_custom_command(
    OUTPUT ${dir}/index.html ${dir}/excel-writer.js ${dir}/pdf-writer.js ${dir}/sheet-reader.js
           ${dir}/program/index.html
    COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tools/build_page.mjs ${dir}
    DEPENDS wasm_core ${core_module} ${dir}/vostrel-dbengine.mjs ${PAGE_SOURCES} ${CMAKE_SOURCE_DIR}/tools/build_page.mjs
            ${CMAKE_SOURCE_DIR}/tools/wasm_literal.mjs ${CMAKE_SOURCE_DIR}/tools/wasm_file.mjs
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Bundling the ${what}")
endfunction()
vostrel_bundle_page(${PAGE_OUT} ${CORE_MODULE} "page")
add_custom_target(page ALL DEPENDS ${PAGE_OUT}/index.html ${PAGE_OUT}/program/index.html)

if(VOSTREL_TESTS)
  # Beside the test build of the core, the one database engine.
  add_custom_command(
    OUTPUT ${TEST_PAGE_OUT}/vostrel-dbengine.mjs
    COMMAND ${CMAKE_COMMAND} -E copy ${DBENGINE_MODULE} ${TEST_PAGE_OUT}/
    DEPENDS wasm_core ${DBENGINE_MODULE})
  vostrel_bundle_page(${TEST_PAGE_OUT} ${TEST_CORE_MODULE} "test page")
  add_custom_target(test_page ALL DEPENDS ${TEST_PAGE_OUT}/index.html ${TEST_PAGE_OUT}/program/index.html)
endif()
