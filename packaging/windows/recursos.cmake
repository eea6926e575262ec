# The Windows program's resources (included by src/app for the Windows build):
# the icon in every size Windows asks for, the version information and the
# application manifest, configured from the project's version.
set(windows_origen ${PROJECT_SOURCE_DIR}/packaging/windows)
set(windows_salida ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(VERSION_WINDOWS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(VERSION_COMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
string(SUBSTRING "${MIRLAVOZ_FECHA_VERSION}" 0 4 ANO_VERSION)
configure_file(${windows_origen}/mirlavoz.rc.in ${windows_salida}/mirlavoz.rc @ONLY)
configure_file(${windows_origen}/mirlavoz-doblaje.exe.manifest ${windows_salida}/mirlavoz-doblaje.exe.manifest @ONLY)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB windows_pngs ${PROJECT_SOURCE_DIR}/assets/icon/*.png)
add_custom_command(OUTPUT ${windows_salida}/mirlavoz.ico
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/windows/icono.py
        ${PROJECT_SOURCE_DIR}/assets/icon ${windows_salida}/mirlavoz.ico
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/windows/icono.py ${windows_pngs}
    COMMENT "Making the Windows icon")
target_sources(mirlavoz-doblaje PRIVATE ${windows_salida}/mirlavoz.rc)
set_source_files_properties(${windows_salida}/mirlavoz.rc PROPERTIES
    OBJECT_DEPENDS "${windows_salida}/mirlavoz.ico;${windows_salida}/mirlavoz-doblaje.exe.manifest")
# windres looks for the icon and the manifest along the include path.
target_include_directories(mirlavoz-doblaje PRIVATE ${windows_salida})

# What the packaging scripts (tools/windows/build.sh, the Wine tests and the
# benchmark) need to know of the project, from here rather than read out of
# CMakeLists.txt or the cache.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/proyecto-windows.json CONTENT [[{
  "version": "@PROJECT_VERSION@",
  "fecha_version": "@MIRLAVOZ_FECHA_VERSION@",
  "web_autor": "@MIRLAVOZ_WEB_AUTOR@",
  "repositorio": "@MIRLAVOZ_REPOSITORIO@",
  "icono": "@windows_salida@/mirlavoz.ico"
}
]] @ONLY)
