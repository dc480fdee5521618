# The WebAssembly core (its own CMake project under the Emscripten toolchain)
# and the page bundled into one self-contained index.html.
include(ExternalProject)

find_program(NODE node REQUIRED)
find_file(EMSCRIPTEN_TOOLCHAIN Emscripten.cmake
  PATHS /usr/share/emscripten/cmake/Modules/Platform $ENV{EMSDK}/upstream/emscripten/cmake/Modules/Platform
  NO_DEFAULT_PATH REQUIRED)

set(EMSCRIPTEN_NODE_PATH "/usr/share/nodejs" CACHE PATH "Where Emscripten's JavaScript tools find their modules")

set(PAGE_OUT ${CMAKE_BINARY_DIR}/page)
set(CORE_MODULE ${PAGE_OUT}/vostrel-core.mjs)
set(DBENGINE_MODULE ${PAGE_OUT}/vostrel-dbengine.mjs)

# The page's SQLite: an amalgamation generated from SQLite's full source (as
# Debian ships it; scripts/setup.sh fetches it) with the options that take
# statements out of the grammar, which act on the parser SQLite's own tools
# generate and so cannot be given to a ready amalgamation. SQLite's main.mk
# does the generation with the host's C compiler and tclsh (Makefile.msc
# with nmake on Windows). The folder is made anew whenever the options
# change, since SQLite's makefile does not know them as a dependency.
include(${CMAKE_SOURCE_DIR}/cmake/page_sqlite_options.cmake)
set(VOSTREL_SQLITE_SOURCE ${CMAKE_SOURCE_DIR}/.deps/sqlite3-3.46.1 CACHE PATH "SQLite's full source tree")
if(NOT EXISTS ${VOSTREL_SQLITE_SOURCE}/src/parse.y)
  message(FATAL_ERROR "SQLite's full source not found in ${VOSTREL_SQLITE_SOURCE}: run scripts/setup.sh")
endif()
find_program(TCLSH NAMES tclsh tclsh8.6 REQUIRED)
set(PAGE_SQLITE_DIR ${CMAKE_BINARY_DIR}/sqlite-page)
set(sqlite_opts ${PAGE_SQLITE_DEFINITIONS})
list(FILTER sqlite_opts INCLUDE REGEX "^SQLITE_OMIT_")
list(TRANSFORM sqlite_opts PREPEND -D)
list(JOIN sqlite_opts " " sqlite_opts)
if(CMAKE_HOST_WIN32)
  set(sqlite_generate nmake /nologo /f ${VOSTREL_SQLITE_SOURCE}/Makefile.msc TOP=${VOSTREL_SQLITE_SOURCE}
      TCLSH_CMD=${TCLSH} "OPTS=${sqlite_opts}" sqlite3.c)
else()
  find_program(MAKE_PROGRAM NAMES make gmake REQUIRED)
  set(sqlite_generate ${MAKE_PROGRAM} -s -f ${VOSTREL_SQLITE_SOURCE}/main.mk TOP=${VOSTREL_SQLITE_SOURCE}
      BCC=cc TCC=cc NAWK=awk TCLSH_CMD=${TCLSH} "OPTS=${sqlite_opts}" sqlite3.c)
endif()
add_custom_command(
  OUTPUT ${PAGE_SQLITE_DIR}/sqlite3.c ${PAGE_SQLITE_DIR}/sqlite3.h
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PAGE_SQLITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PAGE_SQLITE_DIR}
  COMMAND ${CMAKE_COMMAND} -E chdir ${PAGE_SQLITE_DIR} ${sqlite_generate}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/page_sqlite_options.cmake ${VOSTREL_SQLITE_SOURCE}/VERSION
  COMMENT "Generating the page's SQLite amalgamation"
  VERBATIM)
add_custom_target(page_sqlite DEPENDS ${PAGE_SQLITE_DIR}/sqlite3.c)

ExternalProject_Add(wasm_core
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/page/bindings
  BINARY_DIR ${CMAKE_BINARY_DIR}/wasm
  DEPENDS page_sqlite
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${EMSCRIPTEN_TOOLCHAIN} -DCMAKE_BUILD_TYPE=Release
             -DPAGE_OUT=${PAGE_OUT} -DNLOHMANN_JSON_INCLUDE=${NLOHMANN_JSON_INCLUDE}
             -DPAGE_SQLITE_DIR=${PAGE_SQLITE_DIR}
  # Emscripten's JS tools find their modules through NODE_PATH (Debian's
  # packaging puts them under /usr/share/nodejs).
  BUILD_COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${EMSCRIPTEN_NODE_PATH} ${CMAKE_COMMAND} --build <BINARY_DIR>
  BUILD_BYPRODUCTS ${CORE_MODULE} ${DBENGINE_MODULE}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)

file(GLOB_RECURSE PAGE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/page/*.js ${CMAKE_SOURCE_DIR}/page/*.css ${CMAKE_SOURCE_DIR}/page/*.html)
add_custom_command(
  OUTPUT ${PAGE_OUT}/index.html ${PAGE_OUT}/excel-writer.js
  COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tools/build_page.mjs ${PAGE_OUT}
  DEPENDS wasm_core ${CORE_MODULE} ${DBENGINE_MODULE} ${PAGE_SOURCES} ${CMAKE_SOURCE_DIR}/tools/build_page.mjs
          ${CMAKE_SOURCE_DIR}/tools/wasm_literal.mjs
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Bundling the page")
add_custom_target(page ALL DEPENDS ${PAGE_OUT}/index.html)
