// SPDX-License-Identifier: MIT
// The members' stage view in the browser: the live copy, the entry the band
// plays (followed from song to song until the member goes his own way), his
// own mark, next and previous by keyboard or page-turner pedal, the tempo as a
// pulsing light, the lyrics scrolled in the song's time, the theme, and the
// screen kept awake where the browser lets it.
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

  // --- news from the server: a new copy, and what the band plays now -------------
  // One open connection (Server-Sent Events); polling only where it cannot be made.
  var status = document.getElementById('status');
  function lost(isLost) {
    // On the page itself too: 1 while the server answers, 0 once it does not.
    document.documentElement.dataset.live = isLost ? '0' : '1';
    if (!status) return;
    status.textContent = isLost ? body.dataset.lost : '';
    status.hidden = !isLost;
  }
  function copy(version) {
    if (body.dataset.version && version && version !== body.dataset.version) {
      try { sessionStorage.setItem(scrollKey, String(window.scrollY)); } catch (e) {}
      location.reload();
    }
  }
  var polling = null;
  function poll() {
    fetch('/version', { cache: 'no-store' }).then(function (r) {
      if (!r.ok) throw new Error(r.status);
      return r.text();
    }).then(function (version) {
      lost(false);
      copy(version);
      return fetch('/live.json', { cache: 'no-store' });
    }).then(function (r) {
      if (r.status === 204) return 'null';
      if (!r.ok) throw new Error(r.status);
      return r.text();
    }).then(live).catch(function () {
      // Keep what is shown, and say so.
      lost(true);
    });
  }
  function startPolling() {
    if (polling) return;
    polling = setInterval(poll, 2000);
    poll();
  }
  function listen() {
    if (!('EventSource' in window)) { startPolling(); return; }
    var opened = false;
    var source = new EventSource('/events');
    source.addEventListener('open', function () { opened = true; lost(false); });
    source.addEventListener('copy', function (event) { copy(event.data); });
    source.addEventListener('live', function (event) { live(event.data); });
    source.addEventListener('error', function () {
      lost(true);
      // The browser tries again by itself unless the server refused the stream.
      if (source.readyState !== EventSource.CLOSED) return;
      source.close();
      if (opened) setTimeout(listen, 2000); else startPolling();
    });
  }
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
      e.addEventListener('click', function () { leave(); mark(e, false); });
    });
  }

  // --- next and previous: arrows, Page Up/Down (page-turner pedals), space ----
  function step(forward) {
    leave();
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

  ['prev', 'next'].forEach(function (id) {
    var link = document.getElementById(id);
    if (link) link.addEventListener('click', leave);
  });

  // --- following the leader: the playing entry marked, the song page going there --
  var band = body.dataset.band || '';
  var playlist = body.dataset.playlist || '';
  var followKey = 'quorvel.follow.' + band + '.' + playlist;
  var followButton = document.getElementById('follow');
  var breaks = (body.dataset.breaks || '').split(',').filter(Boolean).map(Number);
  var playing = -1; // the entry (from 0) the band plays on this playlist; -1 when it is not live
  function following() { return stored(followKey) !== '0'; }
  function showFollow() { if (followButton) followButton.hidden = playing < 0 || following(); }
  // A member who chooses another entry goes his own way until he taps Follow.
  function leave() {
    if (playing < 0) return;
    store(followKey, '0');
    showFollow();
  }
  var heard = false; // what plays has been heard since the page loaded
  function catchUp(moved) {
    if (song) {
      var here = Number(body.dataset.n);
      song.classList.toggle('playing', playing === here);
      if (playing === here) {
        // The band moves on to the song this page shows: the lyrics scroll from its start.
        if (moved && heard && scrollOn()) { window.scrollTo(0, 0); scrollStart(); }
        return;
      }
      // A break has no page: the song page stays until the next song.
      if (playing < 0 || !following() || breaks.indexOf(playing) >= 0) return;
      location.href = location.pathname.replace(/\/song\/\d+$/, '/song/' + playing) + location.search;
      return;
    }
    var at = null;
    document.querySelectorAll('ol.entries > li').forEach(function (li) {
      var on = Number(li.dataset.n) === playing;
      li.classList.toggle('playing', on);
      if (on) at = li;
    });
    if (at && moved && following()) at.scrollIntoView({ block: 'center' });
  }
  function live(data) {
    var now = null;
    try { now = JSON.parse(data); } catch (e) {}
    var here = !!(now && band && String(now.band) === band && String(now.playlist) === playlist);
    var before = playing;
    playing = here ? Number(now.entry) - 1 : -1;
    // Live mode is over here: the next time this playlist plays, the page follows again.
    if (!here) store(followKey, null);
    showFollow();
    if (band) catchUp(playing !== before);
    heard = true;
  }
  if (followButton) followButton.addEventListener('click', function () {
    store(followKey, null);
    showFollow();
    catchUp(true);
  });

  // --- autoscroll: the lyrics end when the song does ------------------------------
  var scrollButton = document.getElementById('autoscroll');
  var lyrics = document.querySelector('div.lyrics');
  var scrollKeyOn = 'quorvel.autoscroll';
  var factorKey = 'quorvel.autoscroll.factor';
  var scrolling = null;
  function scrollOn() { return stored(scrollKeyOn) === '1'; }
  function factor() { return Number(stored(factorKey)) || 1; }
  function scrollStop() {
    if (!scrolling) return;
    cancelAnimationFrame(scrolling.frame);
    scrolling = null;
    if (scrollButton) scrollButton.classList.remove('on');
  }
  function scrollStart() {
    if (!lyrics || !song) return;
    scrollStop();
    // From the top of the page to the lyrics' last line at the bottom of the screen, in the song's time.
    var end = lyrics.getBoundingClientRect().bottom + window.scrollY - window.innerHeight;
    var seconds = Number(song.dataset.duration) || 180;
    if (end <= window.scrollY) return;
    scrolling = { speed: end / (seconds * 1000), y: window.scrollY, last: performance.now(), frame: 0 };
    if (scrollButton) scrollButton.classList.add('on');
    function frame(now) {
      if (!scrolling) return;
      scrolling.y += scrolling.speed * factor() * Math.max(0, now - scrolling.last);
      scrolling.last = now;
      window.scrollTo(0, scrolling.y);
      if (scrolling.y >= end) { scrollStop(); return; }
      scrolling.frame = requestAnimationFrame(frame);
    }
    scrolling.frame = requestAnimationFrame(frame);
  }
  if (scrollButton) {
    scrollButton.addEventListener('click', function () {
      if (scrolling) { scrollStop(); store(scrollKeyOn, null); return; }
      store(scrollKeyOn, '1');
      scrollStart();
    });
    [['slower', 0.8], ['faster', 1.25]].forEach(function (b) {
      var button = document.getElementById(b[0]);
      if (button) button.addEventListener('click', function () {
        store(factorKey, String(Math.max(0.25, Math.min(4, factor() * b[1]))));
      });
    });
    // A touch or a scroll by hand stops it (the switch stays on for the next song).
    ['touchstart', 'wheel', 'mousedown'].forEach(function (type) {
      window.addEventListener(type, function (event) {
        if (!(event.target.closest && event.target.closest('p.scroll'))) scrollStop();
      }, { passive: true });
    });
    if (scrollOn()) scrollStart();
  }

  // --- the configuration, the instrument and the capo: chosen is shown -------------------------------------
  ['cfg', 'instrument', 'capo'].forEach(function (id) {
    var select = document.getElementById(id);
    if (select && select.form) select.addEventListener('change', function () { select.form.submit(); });
  });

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

  listen();
})();
