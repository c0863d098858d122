// The page's side of the browser build, run before the game starts.
//
// - The player's data dir is /data, kept in the browser's IndexedDB: read
//   back before main runs, copied there after each write (tcKeepData).
// - The game's data is packed at /assets (the .data file, kept with the page
//   by its service worker after the first visit, see service_worker.js).
// - Web requests go through fetch (tcFetch), with the limits the game passes.

Module['arguments'] = ['--data-dir', '/data', '--assets', '/assets'];
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('tc-data');
  FS.syncfs(true, function (err) {
    // Unreadable storage (private browsing, storage switched off): the game
    // starts with defaults and keeps what it writes for this visit only.
    if (err) console.warn('tiny-chefs: the saved settings cannot be read (' + err + '); starting with defaults');
    removeRunDependency('tc-data');
  });
});

// One copy at a time; writes during a copy are taken by one more after it.
(function () {
  var copying = false, again = false;
  function copy() {
    copying = true;
    again = false;
    FS.syncfs(false, function (err) {
      if (err) console.warn('tiny-chefs: the settings cannot be saved in this browser (' + err + ')');
      copying = false;
      if (again) copy();
    });
  }
  Module.tcKeepData = function () {
    if (copying) again = true;
    else copy();
  };
})();

Module.tcFetch = (function () {
  var running = {};
  var encoder = new TextEncoder();

  function toHeap(bytes) {
    if (!bytes || bytes.length === 0) return 0;
    var p = _malloc(bytes.length);
    HEAPU8.set(bytes, p);
    return p;
  }
  function done(id, ok, code, body, error) {
    var t = running[id];
    if (!t) return;  // aborted meanwhile: nobody waits for it
    delete running[id];
    clearTimeout(t.timer);
    var e = encoder.encode(error || '');
    Module['_tc_fetch_done'](id, ok ? 1 : 0, code, toHeap(body), body ? body.length : 0, toHeap(e), e.length);
  }
  function webAddress(u) {
    return u.protocol === 'http:' || u.protocol === 'https:';
  }

  function start(id, address, cap, timeoutMs, followRedirects) {
    var ctl = new AbortController();
    var t = { ctl: ctl, timedOut: false, timer: 0 };
    running[id] = t;
    var url;
    try {
      url = new URL(address, document.baseURI);
    } catch (e) {
      setTimeout(function () { done(id, false, 0, null, 'URL using bad/illegal format or missing URL'); }, 0);
      return;
    }
    if (!webAddress(url)) {
      setTimeout(function () {
        done(id, false, 0, null, 'only http and https addresses are fetched (' + url.protocol + ')');
      }, 0);
      return;
    }
    t.timer = setTimeout(function () { t.timedOut = true; ctl.abort(); }, timeoutMs);
    var overCap = 'the body is over the cap of ' + cap + ' bytes';
    fetch(url.href, { signal: ctl.signal, credentials: 'omit', redirect: followRedirects ? 'follow' : 'manual' })
      .then(function (res) {
        if (res.type === 'opaqueredirect') return done(id, false, 0, null, 'more than 0 redirects');
        if (res.redirected && !webAddress(new URL(res.url)))
          return done(id, false, 0, null, 'only http and https addresses are fetched');
        if (res.status < 200 || res.status > 299) {
          ctl.abort();
          return done(id, false, res.status, null, 'HTTP status ' + res.status);
        }
        var claimed = res.headers.get('Content-Length');
        if (claimed !== null && Number(claimed) > cap) {
          ctl.abort();
          return done(id, false, res.status, null, overCap);
        }
        // Counted as it arrives: a missing or false Content-Length does not get past the cap.
        var reader = res.body.getReader(), parts = [], total = 0;
        function more() {
          return reader.read().then(function (r) {
            if (r.done) {
              var body = new Uint8Array(total), at = 0;
              parts.forEach(function (p) { body.set(p, at); at += p.length; });
              return done(id, true, res.status, body, '');
            }
            total += r.value.length;
            if (total > cap) {
              ctl.abort();
              return done(id, false, res.status, null, overCap);
            }
            parts.push(r.value);
            return more();
          });
        }
        return more();
      })
      .catch(function (e) {
        if (t.timedOut) done(id, false, 0, null, 'timed out (after ' + timeoutMs + ' ms)');
        else done(id, false, 0, null, 'the transfer failed (' + (e && e.message ? e.message : e) + ')');
      });
  }

  return {
    start: start,
    abort: function (id) {
      var t = running[id];
      if (!t) return;
      delete running[id];
      clearTimeout(t.timer);
      t.ctl.abort();
    },
    abortAll: function () {
      Object.keys(running).forEach(function (id) { Module.tcFetch.abort(id); });
    },
  };
})();

