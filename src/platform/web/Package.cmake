# Copies from DATA into PACKAGE what the game loads and nothing else (no contact sheet, no stray
# files), then touches STAMP. Run with cmake -DDATA=... -DPACKAGE=... -DSTAMP=... -P Package.cmake.
file(REMOVE_RECURSE ${PACKAGE})
file(GLOB_RECURSE shipped RELATIVE ${DATA}
    ${DATA}/GameAtlas.png ${DATA}/GameAtlas.json ${DATA}/bg_*.png ${DATA}/map.csv.*.txt ${DATA}/daily.csv.txt
    ${DATA}/Sound/*.mp3 ${DATA}/fonts/*.ttf ${DATA}/fonts/LICENSE-* ${DATA}/i18n/*.json)
foreach(name IN LISTS shipped)
    get_filename_component(folder ${PACKAGE}/${name} DIRECTORY)
    file(COPY ${DATA}/${name} DESTINATION ${folder})
endforeach()
file(TOUCH ${STAMP})
