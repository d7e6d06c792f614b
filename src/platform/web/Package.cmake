# Copies from DATA into PACKAGE what the game loads and nothing else (no contact sheet, no stray
# files), in the small forms web_assets.py makes of the fonts, backgrounds and atlas; the sounds
# and music go to LATER, for the page to fetch after the first frame. Then touches STAMP. Run with
#   cmake -DDATA=... -DPACKAGE=... -DLATER=... -DSTAMP=... -DPYTHON=... -P Package.cmake
file(REMOVE_RECURSE ${PACKAGE})
file(GLOB_RECURSE shipped RELATIVE ${DATA}
    ${DATA}/map.csv.*.txt ${DATA}/daily.csv.txt ${DATA}/fonts/LICENSE-* ${DATA}/i18n/*.json
    ${DATA}/app.json)
foreach(name IN LISTS shipped)
    get_filename_component(folder ${PACKAGE}/${name} DIRECTORY)
    file(COPY ${DATA}/${name} DESTINATION ${folder})
endforeach()
execute_process(
    COMMAND ${PYTHON} ${CMAKE_CURRENT_LIST_DIR}/web_assets.py ${DATA} ${PACKAGE} ${LATER}
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the web build's assets could not be made (see above)")
endif()
file(TOUCH ${STAMP})
