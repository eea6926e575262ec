// Runs inside the program's module, before main(): the saved game's folder is
// the browser's persistent storage (IndexedDB), loaded before the game reads it.
Module["preRun"] = (Module["preRun"] || []).concat([function() {
  FS.mkdir("/mirlavoz");
  FS.mkdir("/mirlavoz/datos");
  FS.mount(IDBFS, {}, "/mirlavoz/datos");
  addRunDependency("mirlavoz-datos");
  FS.syncfs(true, function(err) {
    if (window.mirlavozPagina) window.mirlavozPagina.cargada = err ? String(err) : "ok";
    removeRunDependency("mirlavoz-datos");
  });
}]);
