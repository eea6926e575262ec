# Run by `cmake --install`: writes the launcher with the program's full path
# under the prefix of this install (which `--prefix` may have changed since
# configuring), since a session's PATH may lack /usr/games or ~/.local/bin.
# Given: MIRLAVOZ_LANZADOR (the source), MIRLAVOZ_LANZADOR_SALIDA (the file
# to write), MIRLAVOZ_BINDIR and MIRLAVOZ_DATADIR (relative to the prefix).
set(programa "${CMAKE_INSTALL_PREFIX}/${MIRLAVOZ_BINDIR}/mirlavoz-doblaje")
# The Exec key is a command line: a path with a space goes in quotes.
set(orden "${programa}")
if(programa MATCHES " ")
    set(orden "\"${programa}\"")
endif()
file(READ "${MIRLAVOZ_LANZADOR}" lanzador)
string(REPLACE "\nExec=mirlavoz-doblaje\n" "\nExec=${orden}\n" lanzador "${lanzador}")
string(REPLACE "\nTryExec=mirlavoz-doblaje\n" "\nTryExec=${programa}\n" lanzador "${lanzador}")
file(WRITE "${MIRLAVOZ_LANZADOR_SALIDA}" "${lanzador}")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${MIRLAVOZ_DATADIR}/applications" TYPE FILE
     FILES "${MIRLAVOZ_LANZADOR_SALIDA}")
