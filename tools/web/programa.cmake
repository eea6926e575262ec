# SPDX-License-Identifier: GPL-3.0-or-later
# The game's program for a browser (make web), from src/app: that folder's
# start-up library with MIRLAVOZ_MAIN_WEB, the fonts inside, and the page's
# link options.

# The Qt this tree is configured against, for tools/web/build.sh to compare
# with the one it builds with.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/qt6-dir.txt CONTENT "${Qt6_DIR}\n")
find_file(MIRLAVOZ_LIBERATION LiberationSans-Regular.ttf
    PATHS /usr/share/fonts/truetype/liberation NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(MIRLAVOZ_DEJAVU DejaVuSans.ttf
    PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT MIRLAVOZ_LIBERATION OR NOT MIRLAVOZ_DEJAVU)
    message(FATAL_ERROR "Liberation Sans or DejaVu Sans not found: install fonts-liberation and fonts-dejavu-core (tools/web-packages)")
endif()
get_filename_component(liberacion ${MIRLAVOZ_LIBERATION} DIRECTORY)
get_filename_component(dejavu ${MIRLAVOZ_DEJAVU} DIRECTORY)
# DejaVu Sans (for Verdana) cut down to the Latin letters and punctuation:
# the whole face is ten times the size and all of it travels to every player.
# Liberation's licence reserves its name for the fonts as published: whole.
set(fuentes ${CMAKE_CURRENT_BINARY_DIR}/fuentes)
set(latinas "U+0020-007E,U+00A0-017F,U+2010-2027,U+2030-203A,U+20AC,U+2122,U+2190-2193,U+FFFD")
set(recortadas "")
foreach(cara DejaVuSans DejaVuSans-Bold)
    add_custom_command(OUTPUT ${fuentes}/${cara}.ttf
        COMMAND ${CMAKE_COMMAND} -E make_directory ${fuentes}
        COMMAND /usr/bin/python3 -m fontTools.subset ${dejavu}/${cara}.ttf --unicodes=${latinas}
                --drop-tables+=FFTM --output-file=${fuentes}/${cara}.ttf
        DEPENDS ${dejavu}/${cara}.ttf
        COMMENT "Cutting ${cara} down to Latin")
    list(APPEND recortadas ${fuentes}/${cara}.ttf)
endforeach()
foreach(cara LiberationSans-Regular LiberationSans-Bold)
    configure_file(${liberacion}/${cara}.ttf ${fuentes}/${cara}.ttf COPYONLY)
endforeach()
qt_add_executable(mirlavoz-doblaje ${MIRLAVOZ_MAIN_WEB})
target_link_libraries(mirlavoz-doblaje PRIVATE mirlavoz_arranque)
qt_add_resources(mirlavoz-doblaje mirlavoz_fuentes_web PREFIX /fuentes BASE ${fuentes}
    FILES ${fuentes}/LiberationSans-Regular.ttf ${fuentes}/LiberationSans-Bold.ttf ${recortadas}
    OPTIONS --no-compress)  # the server compresses the whole program

# Asyncify: the questions (QMessageBox::exec) and the drags (QDrag::exec) run
# nested event loops. IDBFS: the saved game's persistent storage, mounted and
# loaded before main() (almacen.pre.js). The page starts the program itself.
# Drawing, layout, pictures and text (asyncify-fuera.txt, Qt's own functions
# by name) never run an event loop: left out of asyncify, they run faster and
# the program is 1.4 MB smaller. Nothing may go on that list that can reach
# the game's input handling, a signal's slots or a question: a nested loop
# under it would come back to a broken stack.
target_link_options(mirlavoz-doblaje PRIVATE
    "SHELL:-s ASYNCIFY" "SHELL:-s ASYNCIFY_REMOVE=@${PROJECT_SOURCE_DIR}/tools/web/asyncify-fuera.txt"
    -Os -lidbfs.js -lembind
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/tools/web/almacen.pre.js")
set_property(TARGET mirlavoz-doblaje APPEND PROPERTY LINK_DEPENDS
    ${PROJECT_SOURCE_DIR}/tools/web/almacen.pre.js ${PROJECT_SOURCE_DIR}/tools/web/asyncify-fuera.txt)
