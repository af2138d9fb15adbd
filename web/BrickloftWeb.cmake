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
foreach(lib SDL2_ttf SDL2_image SDL2 freetype png16 jpeg z BulletDynamics BulletCollision LinearMath
    sqlite3 stb)
  # Not cached: another BRICKLOFT_WEB_DEPS must bring its own libraries.
  find_library(web_lib_${lib} NAMES ${lib} PATHS "${web_prefix}/lib" NO_CACHE NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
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
include(cmake/GamePageList.cmake)
brickloft_game_page_list(GAME_PAGE_LIST)

# Everything but the page's main, once: the page and the icon painter link what they use of it.
add_library(brickloft_web_code STATIC ${ENGINE_SOURCES} ${GAME_SOURCES} ${GAME_PAGE_LIST} ${AUTOPLAY_SOURCES}
  app/CommandLine.cpp app/CommandLineFlags.cpp app/GameHost.cpp app/GameStateDigest.cpp app/OnlineServices.cpp app/QueryArguments.cpp
  app/ReplayOptions.cpp app/SummaryLine.cpp)
target_include_directories(brickloft_web_code PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/app)
target_compile_definitions(brickloft_web_code PUBLIC BRICKLOFT_VERSION="${PROJECT_VERSION}")
# Small over fast: a phone downloads every byte. Link-time optimisation drops what nothing calls
# across our files. (web/compat's <coroutine> is the experimental one, which this clang names as such.)
set(web_code_options -Oz -flto -Wno-deprecated-experimental-coroutine)
target_compile_options(brickloft_web_code PRIVATE ${web_code_options})
# The C library's maths names that PortableMath defines (sinf, ...) must be plain objects when the
# link starts: calls that link-time optimisation only creates as it finishes cannot reach bitcode.
set_source_files_properties(engine/math/PortableMath.cpp engine/math/PortableMathSymbols.cpp PROPERTIES
  COMPILE_OPTIONS -fno-lto)
# The C library's exp2f and log2f (the sound's, not the simulation's) are bitcode, and calls of them
# appear only as link-time optimisation finishes: taken in before it starts, with what they need
# (the C library's powf used to bring those along; PortableMath's does not).
target_link_options(brickloft_web_code INTERFACE -Wl,--undefined=exp2f -Wl,--undefined=log2f)
target_link_libraries(brickloft_web_code PUBLIC brickloft_web_libraries)

add_executable(brickloft ${WEB_APP_SOURCES})
target_compile_options(brickloft PRIVATE ${web_code_options})
target_link_libraries(brickloft PRIVATE brickloft_web_code)

set(site "${CMAKE_BINARY_DIR}/site")
set_target_properties(brickloft PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${site}" SUFFIX ".js")
set(font_target "/usr/share/fonts/truetype/dejavu")
set(font_subsets "${CMAKE_BINARY_DIR}/fonts")
target_link_options(brickloft PRIVATE
  -Oz -flto
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXIT_RUNTIME=0
  # The page reads the summary line through these (brickloftSummaryNow).
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  # The game allocates little once it runs: the small allocator is enough.
  -sMALLOC=emmalloc
  # SDL's audio and event code call these from its own JavaScript (a file: their names start with $).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-functions.json
  -lidbfs.js
  # The fonts, cut down to what the game draws, where the desktop finds them when fontconfig does
  # not answer.
  "SHELL:--preload-file ${font_subsets}/DejaVuSans.ttf@${font_target}/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_subsets}/DejaVuSans-Bold.ttf@${font_target}/DejaVuSans-Bold.ttf")

# The fonts' subsets, made again when a source file changes (a new text may bring a new character).
find_program(BRICKLOFT_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS src/*.cpp src/*.h app/*.cpp app/*.h engine/*.cpp engine/*.h)
add_custom_command(OUTPUT ${font_subsets}/DejaVuSans.ttf ${font_subsets}/DejaVuSans-Bold.ttf
  COMMAND ${BRICKLOFT_FONT_PYTHON} ${CMAKE_SOURCE_DIR}/web/subset_fonts.py
    --sources ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/app ${CMAKE_SOURCE_DIR}/engine
    --font ${BRICKLOFT_FONT_DIR}/DejaVuSans.ttf ${font_subsets}/DejaVuSans.ttf
    --font ${BRICKLOFT_FONT_DIR}/DejaVuSans-Bold.ttf ${font_subsets}/DejaVuSans-Bold.ttf
    --list ${font_subsets}/characters.txt
  DEPENDS ${CMAKE_SOURCE_DIR}/web/subset_fonts.py ${text_sources}
  COMMENT "Cutting the fonts down to the game's characters")
add_custom_target(brickloft_font_subsets DEPENDS ${font_subsets}/DejaVuSans.ttf ${font_subsets}/DejaVuSans-Bold.ttf)
add_dependencies(brickloft brickloft_font_subsets)
set_property(TARGET brickloft APPEND PROPERTY LINK_DEPENDS ${font_subsets}/DejaVuSans.ttf
  ${font_subsets}/DejaVuSans-Bold.ttf)

# The web app's icons, painted by the desktop's icon program built for node.
add_executable(brickloft_icons app/make_icons.cpp)
target_compile_options(brickloft_icons PRIVATE ${web_code_options})
target_link_libraries(brickloft_icons PRIVATE brickloft_web_code)
target_link_options(brickloft_icons PRIVATE -Oz -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)
set(icon_files ${site}/icons/icon-192.png ${site}/icons/icon-512.png ${site}/icons/icon-maskable-512.png)
add_custom_command(OUTPUT ${icon_files}
  # (the old emscripten runtime finds fetch in a new node and would use it for a file: switched off)
  COMMAND node --no-experimental-fetch $<TARGET_FILE:brickloft_icons> --web ${site}/icons
  DEPENDS brickloft_icons
  COMMENT "Painting the web app's icons")
add_custom_target(brickloft_web_icons DEPENDS ${icon_files})
add_dependencies(brickloft brickloft_web_icons)

find_program(BRICKLOFT_BROTLI NAMES brotli PATHS /usr/bin NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_custom_command(TARGET brickloft POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=${site} -DWEB=${CMAKE_SOURCE_DIR}/web -DVERSION=${PROJECT_VERSION}
    -DBROTLI=${BRICKLOFT_BROTLI}
    -P ${CMAKE_SOURCE_DIR}/web/MakeSite.cmake
  COMMENT "Making the page")
set_property(TARGET brickloft APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html
  ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest ${CMAKE_SOURCE_DIR}/web/MakeSite.cmake)
