# The browser build (emcmake cmake ... -DBRICKLOFT_WEB_DEPS=DIR): the same engine, game and host as
# the desktop, linked against libraries built for WebAssembly by scripts/web-deps, into a page in
# ${CMAKE_BINARY_DIR}/site. scripts/web drives it.

set(BRICKLOFT_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "scripts/web-deps' cache directory")
set(BRICKLOFT_FONT_DIR "/usr/share/fonts/truetype/dejavu" CACHE PATH "Where fonts-dejavu-core put DejaVu Sans")
set(web_prefix "${BRICKLOFT_WEB_DEPS}/prefix")
if(NOT EXISTS "${web_prefix}/.built-libsdl2")
  message(FATAL_ERROR "No web libraries in ${BRICKLOFT_WEB_DEPS}: run scripts/web (or scripts/web-deps) first")
endif()

# The libraries, in link order (a library before those it uses).
add_library(brickloft_web_libraries INTERFACE)
# web/compat: C++20 headers the web's standard library spells otherwise.
target_include_directories(brickloft_web_libraries SYSTEM INTERFACE "${CMAKE_SOURCE_DIR}/web/compat"
  "${web_prefix}/include" "${web_prefix}/include/SDL2" "${web_prefix}/include/bullet")
foreach(lib SDL2_ttf SDL2_mixer SDL2_image SDL2 freetype png16 jpeg z BulletDynamics BulletCollision LinearMath
    sqlite3 stb)
  find_library(web_lib_${lib} NAMES ${lib} PATHS "${web_prefix}/lib" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
    REQUIRED)
  target_link_libraries(brickloft_web_libraries INTERFACE "${web_lib_${lib}}")
endforeach()
target_compile_definitions(brickloft_web_libraries INTERFACE GLM_ENABLE_EXPERIMENTAL)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
# What the desktop does with threads, curl, xdg-open and its network interfaces, a page does with
# its timers, fetch(), new tabs and the browser's word (engine/platform/web).
list(FILTER ENGINE_SOURCES EXCLUDE REGEX
  "/engine/(runtime/TaskThread|net/CurlWebRequests|net/UrlScheme|net/detail/CurlLibrary|platform/XdgUrlOpener|platform/DesktopReachability)\\.cpp$")
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS src/*.cpp)
file(GLOB_RECURSE AUTOPLAY_SOURCES CONFIGURE_DEPENDS app/autoplay/*.cpp)
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS app/web/*.cpp)

add_executable(brickloft ${ENGINE_SOURCES} ${GAME_SOURCES} ${AUTOPLAY_SOURCES} ${WEB_APP_SOURCES}
  app/CommandLine.cpp app/CommandLineFlags.cpp app/GameHost.cpp app/GameStateDigest.cpp app/OnlineServices.cpp app/QueryArguments.cpp
  app/ReplayOptions.cpp app/SummaryLine.cpp)
target_include_directories(brickloft PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/app)
target_compile_definitions(brickloft PRIVATE BRICKLOFT_VERSION="${PROJECT_VERSION}")
# (web/compat's <coroutine> is the experimental one, which this clang names as such.)
target_compile_options(brickloft PRIVATE -Os -Wno-deprecated-experimental-coroutine)
target_link_libraries(brickloft PRIVATE brickloft_web_libraries)

set(site "${CMAKE_BINARY_DIR}/site")
set_target_properties(brickloft PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}" SUFFIX ".js")
set(font_target "/usr/share/fonts/truetype/dejavu")
target_link_options(brickloft PRIVATE
  -Os
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXIT_RUNTIME=0
  # SDL's audio and event code call these from its own JavaScript (a file: their names start with $).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json
  -lidbfs.js
  # The fonts, where the desktop finds them when fontconfig does not answer.
  "SHELL:--preload-file ${BRICKLOFT_FONT_DIR}/DejaVuSans.ttf@${font_target}/DejaVuSans.ttf"
  "SHELL:--preload-file ${BRICKLOFT_FONT_DIR}/DejaVuSans-Bold.ttf@${font_target}/DejaVuSans-Bold.ttf")

add_custom_command(TARGET brickloft POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DPAGE=${CMAKE_SOURCE_DIR}/web/index.html
    -P ${CMAKE_SOURCE_DIR}/web/MakeSite.cmake
  COMMENT "Making the page")
set_property(TARGET brickloft APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
