// The page's JS library for the browser build. SDL's emscripten audio calls autoResumeAudioContext
// (the first touch or key resumes the page's audio; browsers keep it off until then) and dynCall,
// which emscripten only links when something asks for them: lasso_web_links asks.
mergeInto(LibraryManager.library, {
  lasso_web_links__deps: ["$autoResumeAudioContext", "$dynCall"],
  lasso_web_links: function() {},
});
