// The site kept for use without the network (service-worker.js), once the
// page has loaded: the first visit is not slowed by it. A page opened from
// a file, or in a browser without service workers, plays as before.
(function () {
  'use strict';
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  window.addEventListener('load', function () {
    navigator.serviceWorker.register('service-worker.js').catch(function () { /* plays online only */ });
  });
})();
