// SPDX-License-Identifier: GPL-3.0-or-later
// Runs inside the program's module, before main(): the saved game's folder is
// the browser's persistent storage (IndexedDB), loaded before the game reads it.
// Without IndexedDB (refused, missing) the folder lives in memory only and
// the game says so (Module.mirlavozSinAlmacen).
Module["preRun"] = (Module["preRun"] || []).concat([function() {
  var kCarpeta = "/mirlavoz/datos";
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

  // What the page (and its tests) read: pedidos, hechos, errores.
  var a = Module.mirlavozAlmacen = window.mirlavozAlmacen =
      {pedidos: 0, hechos: 0, errores: 0, enCurso: false, otra: false, error: "", sinAlmacen: ""};
  function sinAlmacen(por) {
    a.sinAlmacen = Module.mirlavozSinAlmacen = String(por && (por.name || por.message) || por);
  }

  // A connection the browser closed (the site's data cleared) is dropped,
  // and the folder copied again at once into a new database.
  var abrir = IDBFS.getDB;
  IDBFS.getDB = function(nombre, listo) {
    abrir(nombre, function(err, db) {
      if (!err && !db) err = new Error("IndexedDB no abre");
      if (err) return listo(err);
      db.onclose = function() {
        if (IDBFS.dbs[nombre] === db) delete IDBFS.dbs[nombre];
        sincronizar();
      };
      db.onversionchange = function() { db.close(); db.onclose(); };
      listo(null, db);
    });
  };
  function olvidarConexion() {
    var db = IDBFS.dbs[kCarpeta];
    delete IDBFS.dbs[kCarpeta];
    if (db) { db.onclose = null; try { db.close(); } catch (e) { /* already */ } }
  }

  // The folder into IndexedDB in one transaction: all of it or none. Unlike
  // FS.syncfs, every failure comes back (a full or refused storage aborts
  // the transaction, which FS.syncfs never reports).
  function guardar(listo) {
    var montaje = FS.lookupPath(kCarpeta).node.mount;
    IDBFS.getLocalSet(montaje, function(err, local) {
      if (err) return listo(err);
      IDBFS.getRemoteSet(montaje, function(err, remoto) {
        if (err) return listo(err);
        var poner = [], quitar = [];
        Object.keys(local.entries).forEach(function(k) {
          var r = remoto.entries[k];
          if (!r || r.timestamp.getTime() !== local.entries[k].timestamp.getTime()) poner.push(k);
        });
        Object.keys(remoto.entries).forEach(function(k) { if (!local.entries[k]) quitar.push(k); });
        if (!poner.length && !quitar.length) return listo(null);
        var t, fallo = null;
        try { t = remoto.db.transaction([IDBFS.DB_STORE_NAME], "readwrite"); } catch (e) { return listo(e); }
        t.oncomplete = function() { listo(null); };
        t.onabort = function() { listo(fallo || t.error || new Error("IndexedDB: transacción anulada")); };
        try {
          var almacen = t.objectStore(IDBFS.DB_STORE_NAME);
          poner.sort().forEach(function(k) {
            IDBFS.loadLocalEntry(k, function(err, entrada) { if (err) throw err; almacen.put(entrada, k); });
          });
          quitar.sort().reverse().forEach(function(k) { almacen.delete(k); });
        } catch (e) {
          fallo = e;
          t.abort();
        }
      });
    });
  }

  // One copy at a time; a request during one is served by one more after it,
  // which sees the last write. A failure is tried once more on a new
  // connection before it counts.
  function sincronizar() {
    if (a.sinAlmacen) return;
    a.pedidos++;
    if (a.enCurso) { a.otra = true; return; }
    var correr = function(reintento) {
      a.enCurso = true;
      a.otra = false;
      var hasta = a.pedidos;
      guardar(function(err) {
        if (err && !reintento) { olvidarConexion(); correr(true); return; }
        if (err) { a.errores++; a.error = String(err.name || err.message || err); }
        else a.hechos = hasta;
        a.enCurso = false;
        if (a.otra) correr(false);
      });
    };
    correr(false);
  }
  Module.mirlavozSincronizar = sincronizar;

  FS.mkdir("/mirlavoz");
  FS.mkdir(kCarpeta);
  // Not IDBFS.indexedDB(): it aborts the program when there is none. Some
  // browsers throw on merely reading window.indexedDB.
  var idb = null;
  try { idb = window.indexedDB; } catch (e) { sinAlmacen(e); }
  if (!idb) {
    if (!a.sinAlmacen) sinAlmacen("IndexedDB");
    return;
  }
  FS.mount(IDBFS, {}, kCarpeta);
  addRunDependency("mirlavoz-datos");
  FS.syncfs(true, function(err) {
    if (err) sinAlmacen(err);
    if (window.mirlavozPagina) window.mirlavozPagina.cargada = err ? a.sinAlmacen : "ok";
    removeRunDependency("mirlavoz-datos");
  });
}]);
