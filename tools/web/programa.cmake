# The game's program for a browser (make web), included from src/app.
add_library(mirlavoz_arranque STATIC
    arranque.cpp arranque.h
    fuentes.h fuentes_sustitutas.cpp
    fuentes_web.cpp fuentes_web.h
    vista_web.cpp vista_web.h)
target_include_directories(mirlavoz_arranque PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(mirlavoz_arranque PUBLIC mirlavoz_ui)
find_file(MIRLAVOZ_LIBERATION LiberationSans-Regular.ttf
    PATHS /usr/share/fonts/truetype/liberation NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT MIRLAVOZ_LIBERATION)
    message(FATAL_ERROR "Liberation Sans not found: install fonts-liberation (tools/web-packages)")
endif()
get_filename_component(liberacion ${MIRLAVOZ_LIBERATION} DIRECTORY)
qt_add_resources(mirlavoz_arranque mirlavoz_fuentes_web PREFIX /fuentes BASE ${liberacion}
    FILES ${liberacion}/LiberationSans-Regular.ttf ${liberacion}/LiberationSans-Bold.ttf)

qt_add_executable(mirlavoz-doblaje main_web.cpp)
target_link_libraries(mirlavoz-doblaje PRIVATE mirlavoz_arranque)
# Asyncify: the questions (QMessageBox::exec) and the drags (QDrag::exec) run
# nested event loops. IDBFS: the saved game's persistent storage, mounted and
# loaded before main() (almacen.pre.js). The page starts the program itself.
target_link_options(mirlavoz-doblaje PRIVATE
    "SHELL:-s ASYNCIFY" -Os -lidbfs.js -lembind
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/tools/web/almacen.pre.js")
set_property(TARGET mirlavoz-doblaje APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/almacen.pre.js)
