// SPDX-License-Identifier: MIT
// The members' stage view in the browser: the live copy, the entry being
// played, next and previous by keyboard or page-turner pedal, the tempo as a
// pulsing light, the theme, and the screen kept awake where the browser lets it.
(function () {
  'use strict';
  var body = document.body;
  var markKey = body.dataset.mark || '';
  var scrollKey = 'quorvel.scroll.' + location.pathname + location.search;

  function store(key, value) {
    try { if (value === null) localStorage.removeItem(key); else localStorage.setItem(key, value); } catch (e) {}
  }
  function stored(key) {
    try { return localStorage.getItem(key); } catch (e) { return null; }
  }

  // --- the live copy: a new export shows within a second or two ---------------
  var status = document.getElementById('status');
  function lost(isLost) {
    // On the page itself too: 1 while the server answers, 0 once it does not.
    document.documentElement.dataset.live = isLost ? '0' : '1';
    if (!status) return;
    status.textContent = isLost ? body.dataset.lost : '';
    status.hidden = !isLost;
  }
  function poll() {
    fetch('/version', { cache: 'no-store' }).then(function (r) {
      if (!r.ok) throw new Error(r.status);
      return r.text();
    }).then(function (version) {
      lost(false);
      if (body.dataset.version && version !== body.dataset.version) {
        try { sessionStorage.setItem(scrollKey, String(window.scrollY)); } catch (e) {}
        location.reload();
      }
    }).catch(function () {
      // Keep what is shown, and say so.
      lost(true);
    });
  }
  setInterval(poll, 1000);
  try {
    var y = sessionStorage.getItem(scrollKey);
    if (y !== null) { sessionStorage.removeItem(scrollKey); window.scrollTo(0, Number(y)); }
  } catch (e) {}

  // --- theme ------------------------------------------------------------------
  var theme = document.getElementById('theme');
  if (theme) theme.addEventListener('click', function () {
    var light = !document.documentElement.classList.contains('light');
    document.documentElement.classList.toggle('light', light);
    document.documentElement.classList.toggle('dark', !light);
    document.cookie = 'theme=' + (light ? 'light' : 'dark') + '; Path=/; Max-Age=31536000; SameSite=Strict';
  });

  // --- the tempo as a light: accent on the first beat of the bar --------------
  var pulse = document.getElementById('pulse');
  var pulseTimer = null;
  function follow(element) {
    if (pulseTimer) { clearTimeout(pulseTimer); pulseTimer = null; }
    var tempo = element ? Number(element.dataset.tempo) : 0;
    var beats = element ? Number(element.dataset.beats) || 1 : 1;
    if (!pulse) return;
    pulse.hidden = !(tempo > 0);
    if (!(tempo > 0)) return;
    var period = 60000 / tempo;
    var start = performance.now();
    var beat = 0;
    function tick() {
      pulse.classList.add('beat');
      pulse.classList.toggle('accent', beat % beats === 0);
      setTimeout(function () { pulse.classList.remove('beat'); }, Math.min(120, period / 2));
      beat += 1;
      // Timed from the start, so the pulse does not drift.
      pulseTimer = setTimeout(tick, Math.max(0, start + beat * period - performance.now()));
    }
    tick();
  }

  // --- the entry being played: the member's own mark, kept in the browser -----
  var entries = Array.prototype.slice.call(document.querySelectorAll('li.entry'));
  function mark(entry, scroll) {
    entries.forEach(function (e) { e.classList.toggle('current', e === entry); });
    if (entry) {
      store(markKey, entry.dataset.n);
      if (scroll) entry.scrollIntoView({ block: 'center' });
    }
    follow(entry);
  }
  var song = document.querySelector('section.songhead');
  if (song) {
    if (markKey) store(markKey, body.dataset.n);
    follow(song);
  } else if (entries.length) {
    var n = stored(markKey);
    mark(entries.filter(function (e) { return e.dataset.n === n; })[0] || null, false);
    entries.forEach(function (e) {
      e.addEventListener('click', function () { mark(e, false); });
    });
  }

  // --- next and previous: arrows, Page Up/Down (page-turner pedals), space ----
  function step(forward) {
    if (song) {
      var link = document.getElementById(forward ? 'next' : 'prev');
      if (link) location.href = link.href;
      return;
    }
    if (!entries.length) return;
    var current = entries.findIndex(function (e) { return e.classList.contains('current'); });
    var next = current < 0 ? 0 : Math.max(0, Math.min(entries.length - 1, current + (forward ? 1 : -1)));
    mark(entries[next], true);
  }
  document.addEventListener('keydown', function (event) {
    var tag = event.target && event.target.tagName;
    if (tag === 'SELECT' || tag === 'INPUT' || event.altKey || event.ctrlKey || event.metaKey) return;
    var forward = ['ArrowRight', 'ArrowDown', 'PageDown', ' '].indexOf(event.key) >= 0;
    var backward = ['ArrowLeft', 'ArrowUp', 'PageUp'].indexOf(event.key) >= 0;
    if (forward || backward) {
      event.preventDefault();
      step(forward);
    } else if (event.key === 'Enter' && !song) {
      var current = entries.filter(function (e) { return e.classList.contains('current'); })[0];
      var open = current && current.querySelector('a.open');
      if (open) { event.preventDefault(); location.href = open.href; }
    }
  });

  // --- the configuration: chosen is shown -------------------------------------
  var cfg = document.getElementById('cfg');
  if (cfg && cfg.form) cfg.addEventListener('change', function () { cfg.form.submit(); });

  // --- the screen stays on where the browser allows it ------------------------
  var lock = null;
  function awake() {
    if (!('wakeLock' in navigator) || document.visibilityState !== 'visible' || lock) return;
    navigator.wakeLock.request('screen').then(function (l) {
      lock = l;
      l.addEventListener('release', function () { lock = null; });
    }).catch(function () {});
  }
  document.addEventListener('visibilitychange', awake);
  awake();
})();
