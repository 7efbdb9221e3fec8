// The page's JS library for the browser build. SDL's emscripten audio calls autoResumeAudioContext
// (the first touch or key resumes the page's audio; browsers keep it off until then) and dynCall,
// which emscripten only links when something asks for them: lasso_web_links asks.
mergeInto(LibraryManager.library, {
  lasso_web_links__deps: ['$autoResumeAudioContext', '$dynCall'],
  lasso_web_links: function() {},

  // SDL sizes the canvas's backing store by this ratio (CSS pixels to drawn pixels). A phone's own
  // density (2.625 and more) makes a picture of 2.5 million pixels and more, which a phone without
  // a quick GPU, or a browser drawing in software, cannot fill 60 times a second; so the density
  // is the screen's up to a picture of LASSO_MAX_PIXELS, and never below 1. The browser scales
  // that picture up to the screen: the game's shapes and letters stay smooth at this size.
  emscripten_get_device_pixel_ratio: function() {
    var LASSO_MAX_PIXELS = 640 * 1138;
    var dpr = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var w = (typeof innerWidth == 'number' && innerWidth) || 0,
        h = (typeof innerHeight == 'number' && innerHeight) || 0;
    if (w <= 0 || h <= 0) return dpr;
    return Math.max(1.0, Math.min(dpr, Math.sqrt(LASSO_MAX_PIXELS / (w * h))));
  },
});
