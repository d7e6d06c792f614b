# The folders of src/ and, after each, the folders it includes from: the one drawing of the code's
# graph. The desktop build makes a library of each folder that links what the line names, the web
# build compiles the same folders, and both hold every source file to these lines
# (scripts/check-includes), so an include the graph does not draw fails either build. A folder
# may include only what its line names, not what it reaches through those.
set(VELMORA_FOLDERS
    "platform/core"
    "platform/ui        platform/core"
    "platform/services  platform/core"
    "platform/headless  platform/core"
    "platform/sdl       platform/core"
    "platform/web       platform/core platform/services"
    "rules"
    "audio      platform/core"
    "cells      rules audio platform/core"
    "catalogue  rules platform/services platform/core"
    "progress   catalogue platform/core"
    "board      cells catalogue audio rules platform/core"
    "uikit      platform/ui platform/services platform/core"
    "play       board progress uikit cells catalogue audio rules platform/ui platform/services
                platform/core"
    "console    play uikit platform/ui platform/core"
    "settings   platform/services platform/core"
    "app        play progress catalogue audio settings platform/ui platform/services platform/core"
    "popups     app play progress catalogue audio settings uikit platform/ui platform/services
                platform/core"
    "intro      app audio uikit platform/ui platform/core"
    "debug      play popups intro board cells catalogue rules platform/ui platform/core"
    "screens    popups intro app console play board cells progress uikit platform/ui
                platform/core"
    "startup    screens debug app settings play progress platform/services platform/core"
)

# The game's folders, every backend left out: what the desktop and web builds share.
set(VELMORA_GAME_FOLDERS "")
# Writes RULES_FILE for scripts/check-includes (a folder, then itself and what it names, a line
# each) and sets VELMORA_USES_<folder> for every folder.
function(velmora_read_folders rules_file)
    file(WRITE ${rules_file} "")
    set(game "")
    foreach(entry IN LISTS VELMORA_FOLDERS)
        string(REGEX REPLACE "[ \t\n]+" ";" words "${entry}")
        list(POP_FRONT words folder)
        set(VELMORA_USES_${folder} ${words} PARENT_SCOPE)
        list(JOIN words " " named)
        file(APPEND ${rules_file} "${folder} ${folder} ${named}\n")
        if(NOT folder MATCHES "^platform/(headless|sdl|web)$")
            list(APPEND game ${folder})
        endif()
    endforeach()
    set(VELMORA_GAME_FOLDERS ${game} PARENT_SCOPE)
endfunction()

# The library a folder builds as: velmora_ and its last name (platform/core is velmora_core).
function(velmora_folder_library folder out)
    get_filename_component(leaf ${folder} NAME)
    set(${out} velmora_${leaf} PARENT_SCOPE)
endfunction()
