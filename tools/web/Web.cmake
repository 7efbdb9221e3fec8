# The browser build (emcmake cmake … -DLASSO_WEB_DEPS=PREFIX; `make web` runs it): the engine, the
# game and the page's program, compiled by emscripten without threads, against the libraries
# tools/web/build-deps.sh made in PREFIX. No tests or benchmarks here: they run on the desktop build,
# and tools/web/test plays the page in a browser.
if(NOT LASSO_WEB_DEPS)
  message(FATAL_ERROR "LASSO_WEB_DEPS is not set: the prefix tools/web/build-deps.sh printed")
endif()

# Header-only JSON from Debian's package, without the rest of the host's /usr/include.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/host-headers)
file(CREATE_LINK /usr/include/nlohmann ${CMAKE_BINARY_DIR}/host-headers/nlohmann SYMBOLIC)

# -O2: about as fast as -O3 here, smaller and quicker to build.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-O2")
set(WEB_COMPILE_OPTIONS
  -fexceptions      # the game reports bad data and store failures with exceptions
  -mtail-call       # coroutines hand over to each other by tail calls (symmetric transfer)
  -Wno-deprecated-experimental-coroutine)  # tools/web/include/coroutine: libc++ 13's are still experimental
add_compile_options(${WEB_COMPILE_OPTIONS})
add_compile_definitions(LASSO_NO_THREADS)

set(WEB_INCLUDES
  ${CMAKE_SOURCE_DIR}/tools/web/include  # <coroutine> and floating <charconv> for libc++ 13
  ${CMAKE_SOURCE_DIR}
  ${LASSO_WEB_DEPS}/include ${LASSO_WEB_DEPS}/include/SDL2 ${CMAKE_BINARY_DIR}/host-headers)
set(WEB_LIBS
  ${LASSO_WEB_DEPS}/lib/libSDL2_ttf.a ${LASSO_WEB_DEPS}/lib/libSDL2_mixer.a ${LASSO_WEB_DEPS}/lib/libfreetype.a
  ${LASSO_WEB_DEPS}/lib/libSDL2.a ${LASSO_WEB_DEPS}/lib/libbox2d.a ${LASSO_WEB_DEPS}/lib/libpng16.a
  ${LASSO_WEB_DEPS}/lib/libz.a ${LASSO_WEB_DEPS}/lib/libsqlite3.a)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
add_library(engine STATIC ${ENGINE_SOURCES})
target_include_directories(engine SYSTEM BEFORE PUBLIC ${WEB_INCLUDES})

file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.cpp)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "platform/CurlRemoteConfigService\\.cpp$")  # libcurl: desktop only
add_library(platform STATIC ${PLATFORM_SOURCES})
target_link_libraries(platform PUBLIC engine)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
add_library(game STATIC ${GAME_SOURCES})
target_link_libraries(game PUBLIC platform)
target_include_directories(game PUBLIC ${CMAKE_BINARY_DIR}/generated)  # LassoVersion.h

add_executable(lasso_web ${CMAKE_SOURCE_DIR}/src/WebMain.cpp ${CMAKE_SOURCE_DIR}/src/GameSession.cpp)
set_target_properties(lasso_web PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_link_libraries(lasso_web PRIVATE game ${WEB_LIBS})
# The game's font (data/fonts), cut down to the Latin letters, punctuation and signs the game
# writes: a tenth of the bytes the phone fetches for it.
set(WEB_FONT_SOURCE ${CMAKE_SOURCE_DIR}/data/fonts)
set(WEB_FONT ${CMAKE_BINARY_DIR}/fonts)
set(WEB_FONT_GLYPHS "U+0020-007E,U+00A0-017F,U+2000-206F,U+20AC,U+2190-21FF,U+2212,U+2218,U+2264,U+2265,U+FFFD")
set(WEB_FONTS)
foreach(face DejaVuSans DejaVuSans-Bold)
  add_custom_command(OUTPUT ${WEB_FONT}/${face}.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_FONT}
    COMMAND /usr/bin/python3 -m fontTools.subset ${WEB_FONT_SOURCE}/${face}.ttf --unicodes=${WEB_FONT_GLYPHS}
            --layout-features=* --output-file=${WEB_FONT}/${face}.ttf
    DEPENDS ${WEB_FONT_SOURCE}/${face}.ttf VERBATIM)
  list(APPEND WEB_FONTS ${WEB_FONT}/${face}.ttf)
endforeach()
add_custom_target(web_fonts DEPENDS ${WEB_FONTS})
target_link_options(lasso_web PRIVATE
  -fexceptions
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1 -lidbfs.js
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_FUNCTIONS=_main,_lasso_start,_lasso_back,_lasso_sync_done,_lasso_query,_lasso_network_changed
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/tools/web/library_lasso.js"
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/tools/web/shell.html"
  # The data without its full fonts, and the cut-down ones in their place. (SHELL: CMake would fold
  # repeated options into one.)
  "SHELL:--exclude-file ${WEB_FONT_SOURCE}/*.ttf"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${WEB_FONT}/DejaVuSans.ttf@/data/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONT}/DejaVuSans-Bold.ttf@/data/fonts/DejaVuSans-Bold.ttf")
add_dependencies(lasso_web web_fonts)
set_property(TARGET lasso_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/shell.html
  ${CMAKE_SOURCE_DIR}/tools/web/library_lasso.js)
