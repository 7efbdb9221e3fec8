// Preloaded into the sanitizer runs (LD_PRELOAD): dlclose leaves every library mapped, so memory
// that a driver SDL loads and unloads (Mesa's EGL and GL) keeps at exit still names its library in
// a leak report, where lsan.supp can match it; unloaded, it reads as "<unknown module>".
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
