# The browser build (make web): Emscripten, the SDL2 family that
# scripts/install-web-deps built into TC_WEB_PREFIX, the browser's own pieces
# in src/platform/web/, and the page (target web-page): index.html, the code
# and the game's data under hashed names, the web app manifest and its icons,
# the service worker, each with .br and .gz copies (finish_page.mjs).
set(TC_WEB_PREFIX "" CACHE PATH "The web libraries, as scripts/install-web-deps --print-prefix prints")
if(NOT EXISTS "${TC_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "TC_WEB_PREFIX (\"${TC_WEB_PREFIX}\") holds no web libraries: run scripts/install-web-deps")
endif()
set(TC_WEB_DIR "${CMAKE_SOURCE_DIR}/src/platform/web")

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS "${TC_WEB_DIR}/*.cpp")
# Nothing calls the page's probe but the page: it goes into the program itself,
# where a library would leave it out. It ships, so that make test-web plays the
# page players get (page_probe.cpp says why that is safe).
list(REMOVE_ITEM WEB_SOURCES "${TC_WEB_DIR}/page_probe.cpp")
list(APPEND PLATFORM_SOURCES ${WEB_SOURCES})

# The game reports bad data with exceptions.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# Every byte is downloaded before the first frame: optimised for size (the
# link runs wasm-opt at the same level).
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")

add_library(tc_web_deps INTERFACE)
target_include_directories(tc_web_deps SYSTEM INTERFACE "${TC_WEB_DIR}/compat" "${TC_WEB_PREFIX}/include/SDL2"
  "${TC_WEB_PREFIX}/include")
# In link order: each needs the ones after it.
foreach(lib SDL2_ttf freetype SDL2_mixer SDL2_image SDL2)
  target_link_libraries(tc_web_deps INTERFACE "${TC_WEB_PREFIX}/lib/lib${lib}.a")
endforeach()
target_link_libraries(tc_web_deps INTERFACE idbfs.js)
set(TC_PLATFORM_LIBS tc_web_deps)

# The game's data as the page sees it under /assets: the shipped assets, with
# the browser's own settings from assets/web/ in place of the desktop's.
set(TC_WEB_STAGE "${CMAKE_BINARY_DIR}/page-data")
set(TC_WEB_FONT "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf")
file(GLOB_RECURSE TC_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
# Notes for developers (*.md) stay out.
file(GLOB_RECURSE TC_ASSET_NOTES RELATIVE "${CMAKE_SOURCE_DIR}/assets" CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*.md")
list(TRANSFORM TC_ASSET_NOTES PREPEND "${TC_WEB_STAGE}/assets/")
add_custom_command(OUTPUT "${TC_WEB_STAGE}/stamp"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${TC_WEB_STAGE}/assets"
  COMMAND "${CMAKE_COMMAND}" -E copy_directory "${CMAKE_SOURCE_DIR}/assets" "${TC_WEB_STAGE}/assets"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${TC_WEB_STAGE}/assets/web" ${TC_ASSET_NOTES}
  COMMAND "${CMAKE_COMMAND}" -E copy_directory "${CMAKE_SOURCE_DIR}/assets/web/config" "${TC_WEB_STAGE}/assets/config"
  COMMAND "${CMAKE_COMMAND}" -E touch "${TC_WEB_STAGE}/stamp"
  DEPENDS ${TC_ASSET_FILES}
  COMMENT "Staging the game's data for the page")
add_custom_target(tc_web_data DEPENDS "${TC_WEB_STAGE}/stamp")

# The app's icons, drawn from the game's icon by tools/svg2png built for Node.js
# against the same SDL_image the page draws with.
add_executable(svg2png-node "${CMAKE_SOURCE_DIR}/tools/svg2png/svg2png.c")
target_include_directories(svg2png-node SYSTEM PRIVATE "${TC_WEB_PREFIX}/include/SDL2" "${TC_WEB_PREFIX}/include")
target_link_libraries(svg2png-node PRIVATE "${TC_WEB_PREFIX}/lib/libSDL2_image.a" "${TC_WEB_PREFIX}/lib/libSDL2.a")
# Node.js fetches no file: URLs, so the code is compiled as it is read.
target_link_options(svg2png-node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  -sWASM_ASYNC_COMPILATION=0)
set(TC_WEB_ICON_SVG "${CMAKE_SOURCE_DIR}/assets/art/frame/app_icon.svg")
set(TC_WEB_ICONS "${CMAKE_BINARY_DIR}/icons")
set(TC_WEB_ICON_PNGS)
foreach(size 192 512)
  add_custom_command(OUTPUT "${TC_WEB_ICONS}/icon-${size}.png"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${TC_WEB_ICONS}"
    COMMAND node "$<TARGET_FILE:svg2png-node>" "${TC_WEB_ICON_SVG}" "${TC_WEB_ICONS}/icon-${size}.png" ${size} ${size}
    DEPENDS svg2png-node "${TC_WEB_ICON_SVG}" VERBATIM)
  list(APPEND TC_WEB_ICON_PNGS "${TC_WEB_ICONS}/icon-${size}.png")
endforeach()

function(tc_web_page target)
  target_sources(${target} PRIVATE "${TC_WEB_DIR}/page_probe.cpp")
  add_dependencies(${target} tc_web_data)
  # Linked apart; the page that is served is made from it (web-page below).
  set(linked "${CMAKE_BINARY_DIR}/linked")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html" RUNTIME_OUTPUT_DIRECTORY "${linked}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${TC_WEB_STAGE}/stamp" "${TC_WEB_DIR}/shell.html" "${TC_WEB_DIR}/pre.js")
  target_link_options(${target} PRIVATE
    "SHELL:--shell-file ${TC_WEB_DIR}/shell.html"
    "SHELL:--pre-js ${TC_WEB_DIR}/pre.js"
    "SHELL:--preload-file ${TC_WEB_STAGE}/assets@/assets"
    "SHELL:--preload-file ${TC_WEB_FONT}@${TC_WEB_FONT}"
    -sENVIRONMENT=web
    -sMINIFY_HTML=0
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    # What SDL2's own JavaScript calls in the page's runtime (a file: the
    # names start with "$", which build tools would take for their own).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${TC_WEB_DIR}/sdl_js_functions.json"
    # A debug build names the functions in a crash and checks the runtime.
    $<$<CONFIG:Debug>:-sASSERTIONS=2 -g2>)
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/page.json"
    COMMAND node "${TC_WEB_DIR}/finish_page.mjs" "${linked}" "${CMAKE_BINARY_DIR}" "${TC_WEB_DIR}" "${TC_WEB_ICONS}"
    DEPENDS ${target} "${TC_WEB_DIR}/finish_page.mjs" "${TC_WEB_DIR}/service_worker.js"
      "${TC_WEB_DIR}/manifest.webmanifest" ${TC_WEB_ICON_PNGS}
    COMMENT "Making the page: hashed names, manifest, service worker, compressed copies" VERBATIM)
  add_custom_target(web-page ALL DEPENDS "${CMAKE_BINARY_DIR}/page.json")
endfunction()
