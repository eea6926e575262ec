// Runs inside the program's module, before main(): the saved game's folder is
// the browser's persistent storage (IndexedDB), loaded before the game reads it.
Module["preRun"] = (Module["preRun"] || []).concat([function() {
  // This emscripten's rename over an existing file keeps the replaced file
  // in the name cache: once the new one is deleted, a lookup finds the old
  // one again (a restart would bring back the save before the last).
  var renombrar = FS.rename;
  FS.rename = function(de, a) {
    var pisado = null;
    try { pisado = FS.lookupPath(a).node; } catch (e) { /* nothing there */ }
    renombrar(de, a);
    if (pisado && pisado !== FS.lookupPath(a).node) FS.hashRemoveNode(pisado);
  };
  FS.mkdir("/mirlavoz");
  FS.mkdir("/mirlavoz/datos");
  FS.mount(IDBFS, {}, "/mirlavoz/datos");
  addRunDependency("mirlavoz-datos");
  FS.syncfs(true, function(err) {
    if (window.mirlavozPagina) window.mirlavozPagina.cargada = err ? String(err) : "ok";
    removeRunDependency("mirlavoz-datos");
  });
}]);
