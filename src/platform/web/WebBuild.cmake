# The browser build: the game and the engine compiled to WebAssembly with the web backend, the page
# and the packaged data folder. Configure with
#   emcmake cmake -S . -B build-web -DVELMORA_PREBUILT_DATA=$PWD/build/data
set(VELMORA_PREBUILT_DATA "" CACHE PATH "The data folder of a desktop build, packaged with the page")
if(NOT VELMORA_PREBUILT_DATA)
    message(FATAL_ERROR "the web build packages a desktop build's data folder: set VELMORA_PREBUILT_DATA")
endif()
set(WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)

# Emscripten's JavaScript tools need Debian's node modules, which this machine's node does not see.
set(WEB_ENV ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_COMPILER_LAUNCHER ${WEB_ENV})
set(CMAKE_CXX_LINKER_LAUNCHER ${WEB_ENV})

# Only the JSON headers, never /usr/include as a whole: its C library headers are not the browser's.
file(COPY /usr/include/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/include)

# The game's folders and the browser backend, from the one drawing of the graph the desktop
# build uses too, held to it by the same include check.
include(${CMAKE_SOURCE_DIR}/cmake/Folders.cmake)
set(WEB_INCLUDE_RULES ${CMAKE_BINARY_DIR}/include-rules.txt)
velmora_read_folders(${WEB_INCLUDE_RULES})
add_custom_target(velmora_include_check ALL
    COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/check-includes ${WEB_INCLUDE_RULES}
        ${CMAKE_SOURCE_DIR}/src
    COMMENT "Checking that every include follows the direction of the libraries")
set(WEB_SOURCES "")
foreach(dir IN LISTS VELMORA_GAME_FOLDERS ITEMS platform/web)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND WEB_SOURCES ${found})
endforeach()
# The desktop's web request runs on libcurl; the browser's fetch stands in for it.
list(FILTER WEB_SOURCES EXCLUDE REGEX "platform/services/WebRequest\\.cpp$")

add_executable(velmora_web ${WEB_SOURCES} ${CMAKE_SOURCE_DIR}/src/main_web.cpp)
# The linker writes into build-web/out; build-web/site is made from it and holds the page and
# nothing else, so that it can be served as it is.
set(BUILT ${CMAKE_BINARY_DIR}/out)
set(SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(velmora_web PROPERTIES OUTPUT_NAME velmora SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${BUILT})
target_include_directories(velmora_web PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_include_directories(velmora_web SYSTEM PRIVATE ${WEB_DIR}/compat ${CMAKE_BINARY_DIR}/include)
# clang 14 warns on every coroutine that it reaches the pre-standard names our compat header maps.
target_compile_options(velmora_web PRIVATE -Wall -Wextra -fexceptions
    -Wno-deprecated-experimental-coroutine)

# What the game loads and nothing else; the stamp lies outside the package so it does not ship.
# The sounds and music are kept out of it (in LATER): the page fetches them after the first frame.
# Debian's python, which has fonttools, whatever python comes first on the path.
set(WEB_PYTHON /usr/bin/python3)
set(PACKAGE ${CMAKE_BINARY_DIR}/package)
set(LATER ${CMAKE_BINARY_DIR}/later)
set(PACKAGE_STAMP ${CMAKE_BINARY_DIR}/package.stamp)
file(GLOB_RECURSE DATA_FILES CONFIGURE_DEPENDS ${VELMORA_PREBUILT_DATA}/*)
add_custom_command(
    OUTPUT ${PACKAGE_STAMP}
    COMMAND ${CMAKE_COMMAND} -DDATA=${VELMORA_PREBUILT_DATA} -DPACKAGE=${PACKAGE}
            -DLATER=${LATER} -DSTAMP=${PACKAGE_STAMP} -DPYTHON=${WEB_PYTHON}
            -P ${WEB_DIR}/Package.cmake
    DEPENDS ${DATA_FILES} ${WEB_DIR}/Package.cmake ${WEB_DIR}/web_assets.py
    COMMENT "Choosing the files the page ships"
    VERBATIM)
add_custom_target(velmora_web_package DEPENDS ${PACKAGE_STAMP})
add_dependencies(velmora_web velmora_web_package)

set(WEB_LIBRARY ${WEB_DIR}/velmora_web.js)
set_property(TARGET velmora_web APPEND PROPERTY LINK_DEPENDS ${WEB_LIBRARY} ${PACKAGE_STAMP})
target_link_options(velmora_web PRIVATE
    -fexceptions
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sFETCH=1
    -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','ccall']"
    --js-library ${WEB_LIBRARY}
    --use-preload-plugins
    --preload-file ${PACKAGE}@/data)

# The site: content-named files, the page with its loader, the service worker, the manifest and
# icons, each file also brotli- and gzip-compressed.
file(GLOB PAGE_FILES CONFIGURE_DEPENDS ${WEB_DIR}/page/*)
add_custom_command(
    OUTPUT ${SITE}/index.html
    COMMAND ${WEB_PYTHON} ${WEB_DIR}/make_site.py ${BUILT} ${WEB_DIR}/page ${LATER}
            ${VELMORA_PREBUILT_DATA}/icons ${SITE}
    DEPENDS velmora_web ${BUILT}/velmora.js ${PAGE_FILES} ${WEB_DIR}/make_site.py ${PACKAGE_STAMP}
    COMMENT "Putting the web site together"
    VERBATIM)
add_custom_target(velmora_site ALL DEPENDS ${SITE}/index.html)
