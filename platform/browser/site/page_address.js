// What the page's address names: the magazine's title board (no hash), an
// article or page of it ("#3.1", menu 3 item 1, opened as the menu would),
// or the picture on an adapter ("#picture", "#picture/ega"). A link opens
// what it names; the back button goes back. Older links with
// "?program=picshow" still open the picture.
(function (zavovu) {
  'use strict';

  var DEFAULT_ADAPTER = 'vga';

  // The route of an address's hash and search parts.
  function parse(hash, search) {
    var name = decodeURIComponent(String(hash || '').replace(/^#/, ''));
    var picture = /^picture(?:\/(.*))?$/.exec(name);
    if (picture) return { program: 'picshow', adapter: picture[1] || DEFAULT_ADAPTER };
    // Any other name goes to the magazine, which judges it as it judges
    // --open on its command line.
    if (name) return { program: 'reader', open: name };
    if (/(?:^|[?&])program=picshow(?:&|$)/.test(String(search || ''))) {
      return { program: 'picshow', adapter: DEFAULT_ADAPTER };
    }
    return { program: 'reader', open: null };
  }

  // The hash that names a route ('' for the title board).
  function format(route) {
    if (route.program === 'picshow') {
      return route.adapter === DEFAULT_ADAPTER ? '#picture' : '#picture/' + encodeURIComponent(route.adapter);
    }
    return route.open ? '#' + encodeURIComponent(route.open) : '';
  }

  function same(a, b) { return format(a) === format(b); }

  // The route the page's address names now.
  function current() { return parse(location.hash, location.search); }

  // Shows a route in the address as a new step of the history (the back
  // button returns from it), or in place of the current one.
  function show(route, replace) {
    // The old ?program= form gives way to the hash once the visitor moves on.
    var url = location.pathname + format(route);
    if (replace) history.replaceState(null, '', url);
    else history.pushState(null, '', url);
  }

  zavovu.address = { parse: parse, format: format, same: same, current: current, show: show };
})(window.zavovu = window.zavovu || {});
