# Set-up, build and run on a Debian machine. `make play` and `make test` install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: play test build deps bench levels-sheet clean package check-sanitizers check-asan check-tsan sanitizer-deps \
  fuzz fuzz-build web web-deps play-web test-web web-figures

deps:
	@bash tools/install-deps.sh

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# Only the program: the tests and benchmarks wait for `make test` and `make bench`.
play: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target lasso
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./$(BUILD)/lasso; else \
	  echo "No display here, so no game window: this is the headless run of the game scene instead."; \
	  ./$(BUILD)/lasso --headless --frames 600 --log; fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# docs/levels.png, every catalogue level on one sheet. Pillow is Debian's python3-pil, which only
# Debian's own python3 sees (not one of pyenv or a virtual environment that may come first on the PATH).
levels-sheet: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target lasso
	/usr/bin/python3 tools/levels_sheet.py --lasso $(BUILD)/lasso

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# The Debian package, $(BUILD)/lasso_VERSION_ARCH.deb (cmake/Install.cmake); `make package` in
# $(BUILD) itself builds every target first, this only what the package holds.
package: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS) --target lasso lasso_packaging
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(WEB_BUILD) $(WEB_OUT)

# --- The browser build: a static folder $(WEB_OUT) (index.html, index.wasm, index.data, …) ---
# The C libraries come from tools/web/build-deps.sh, cached outside the clone (a second run takes
# seconds); the build sees them through $(WEB_BUILD)/deps, so a new cache key changes no compile flags. Emscripten's JS tools need Debian's node modules (acorn) on NODE_PATH.
WEB_BUILD ?= build-web-obj
WEB_OUT ?= build-web
WEB_PORT ?= 8765
export NODE_PATH ?= /usr/share/nodejs

web-deps:
	@bash tools/install-deps.sh --web

web: web-deps
	@deps=$$(JOBS=$(JOBS) bash tools/web/build-deps.sh | tail -1) && mkdir -p $(WEB_BUILD) && \
	  ln -sfn $$deps $(WEB_BUILD)/deps && \
	  emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DLASSO_WEB_DEPS=$(CURDIR)/$(WEB_BUILD)/deps >/dev/null && \
	  cmake --build $(WEB_BUILD) -j $(JOBS) --target lasso_web
	@mkdir -p $(WEB_OUT) && cp $(WEB_BUILD)/index.html $(WEB_BUILD)/index.js $(WEB_BUILD)/index.wasm \
	  $(WEB_BUILD)/index.data $(WEB_OUT)/ && cp data/remote_config.json $(WEB_OUT)/
	@echo "web: $(WEB_OUT)/ is ready: put the folder on any static host (make play-web serves it here)"

play-web: web
	@echo "Lasso in a browser: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops the server)"
	@python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_OUT)

tools/web/node_modules/.package-lock.json: tools/web/package-lock.json
	cd tools/web && npm ci --no-audit --no-fund --silent

test-web: web tools/web/node_modules/.package-lock.json
	node tools/web/test/run.mjs $(WEB_OUT)

web-figures: web tools/web/node_modules/.package-lock.json
	node tools/web/figures.mjs $(WEB_OUT)

# --- Sanitizers and fuzzing, in clang (`tools/install-deps.sh --sanitizers` installs it) ---
# One build serves the ASan+UBSan tests and the fuzz targets: its code also carries libFuzzer's
# coverage hooks, which cost the tests little and save a second build. ThreadSanitizer needs its
# own. Assertions stay on (no NDEBUG); a UBSan finding ends the run. UBSan's `function` check is
# left out: clang 14 cannot emit it beside the coverage hooks ("cannot represent a difference
# across sections"). The tests' own code is compiled at -O0, the code under test at -O1; both see
# LASSO_SANITIZED, for a test whose time bound must allow for the slower code.
ASAN_BUILD ?= $(BUILD)-asan
TSAN_BUILD ?= $(BUILD)-tsan
SAN_CXX ?= clang++-14
SAN_CC ?= clang-14
LLVM_SYMBOLIZER ?= /usr/lib/llvm-14/bin/llvm-symbolizer
SAN_SUPP := $(CURDIR)/tools/sanitizers
SAN_FLAGS := -O1 -gline-tables-only -fno-omit-frame-pointer -DLASSO_SANITIZED
ASAN_FLAGS := $(SAN_FLAGS) -fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=all \
  -fsanitize=fuzzer-no-link
TSAN_FLAGS := $(SAN_FLAGS) -fsanitize=thread

# Leaks are checked. tools/sanitizers/lsan.supp holds the few inside libraries SDL brings, and
# keep_loaded.so (a dlclose that does nothing) keeps the drivers SDL unloads mapped until the check.
KEEP_LOADED := $(abspath $(ASAN_BUILD))/keep_loaded.so
ASAN_ENV := LD_PRELOAD=$(KEEP_LOADED) \
  ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(SAN_SUPP)/lsan.supp:print_suppressions=0 \
  ASAN_SYMBOLIZER_PATH=$(LLVM_SYMBOLIZER)
TSAN_ENV := TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(SAN_SUPP)/tsan.supp \
  TSAN_SYMBOLIZER_PATH=$(LLVM_SYMBOLIZER)

sanitizer-deps:
	@bash tools/install-deps.sh --sanitizers

$(ASAN_BUILD)/Makefile: CMakeLists.txt Makefile | sanitizer-deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_COMPILER=$(SAN_CXX) \
	  -DCMAKE_CXX_FLAGS_SANITIZE="$(ASAN_FLAGS)" -DLASSO_TEST_COMPILE_OPTIONS=-O0 -DLASSO_PCH=ON \
	  -DLASSO_FUZZ=ON

$(TSAN_BUILD)/Makefile: CMakeLists.txt Makefile | sanitizer-deps
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=Sanitize -DCMAKE_CXX_COMPILER=$(SAN_CXX) \
	  -DCMAKE_CXX_FLAGS_SANITIZE="$(TSAN_FLAGS)" -DLASSO_PCH=ON -DLASSO_THREAD_TESTS=ON

$(KEEP_LOADED): tools/sanitizers/keep_loaded.c | sanitizer-deps $(ASAN_BUILD)/Makefile
	$(SAN_CC) -shared -fPIC -O2 -o $@ $<

check-sanitizers: check-asan check-tsan

# The whole test suite (the journeys too, one of them in a window on Xvfb) under ASan+UBSan; the
# catalogue's validation is one of its tests. Only the programs these need are built (no benchmarks).
check-asan: sanitizer-deps $(ASAN_BUILD)/Makefile $(KEEP_LOADED)
	$(ASAN_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS) --target lasso_tests lasso
	$(ASAN_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) --timeout 600

# The tests that start threads (tests/CMakeLists.txt finds them), under ThreadSanitizer;
# `REPEAT=N` runs each of them N times (a race or a wait that a busy machine breaks shows up).
REPEAT ?= 1
check-tsan: sanitizer-deps $(TSAN_BUILD)/Makefile
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target lasso_thread_tests
	$(TSAN_ENV) ./$(TSAN_BUILD)/tests/lasso_thread_tests --gtest_repeat=$(REPEAT)

# `make fuzz SECONDS=N` runs each target N seconds, one after another (`make -j4 fuzz`: side by
# side). Each corpus grows in $(ASAN_BUILD)/fuzz/corpus/NAME, seeded from data/ and the strokes the
# tests draw; an input that crashes is left as $(ASAN_BUILD)/fuzz/NAME-crash-… and fails the run.
SECONDS ?= 60
FUZZERS := fuzz_template fuzz_level fuzz_rich_text fuzz_stroke
FUZZ_OUT := $(ASAN_BUILD)/fuzz
FUZZ_SEEDS_fuzz_template := data/scenes data/levels
FUZZ_SEEDS_fuzz_level := data/levels
FUZZ_SEEDS_fuzz_rich_text := $(FUZZ_OUT)/seeds/rich_text
FUZZ_SEEDS_fuzz_stroke := $(FUZZ_OUT)/seeds/stroke
FUZZ_FLAGS_fuzz_template := -dict=$(FUZZ_OUT)/seeds/template.dict
FUZZ_FLAGS_fuzz_level := -dict=$(FUZZ_OUT)/seeds/template.dict -timeout=30
FUZZ_FLAGS_fuzz_rich_text := -dict=fuzz/rich_text.dict
FUZZ_FLAGS_fuzz_stroke := -dict=fuzz/stroke.dict

fuzz: $(addprefix fuzz-run-,$(FUZZERS))

fuzz-build: sanitizer-deps $(ASAN_BUILD)/Makefile $(KEEP_LOADED)
	$(ASAN_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS) --target $(FUZZERS) -- --no-print-directory
	@rm -rf $(FUZZ_OUT)/seeds && mkdir -p $(FUZZ_OUT)/seeds/rich_text $(FUZZ_OUT)/seeds/stroke
	@# Every string of the data files as a label's text and, quoted, as a word of the templates'
	@# dictionary; every stroke the tests and the README draw.
	@grep -rhoE '"([^"\\]|\\.)*"' data | sed 's/^"//; s/"$$//' | sort -u | \
	  split -a 4 -l 1 - $(FUZZ_OUT)/seeds/rich_text/s
	@# libFuzzer's dictionary takes printable ASCII only: words with other bytes ("—") stay out.
	@{ cat fuzz/json.dict; grep -rhoE '"([^"\\]|\\.){1,40}"' data/scenes data/levels | sort -u | \
	  LC_ALL=C grep -v '[^ -~]' | sed 's/\\/\\\\/g; s/"/\\"/g; s/.*/"&"/'; } > $(FUZZ_OUT)/seeds/template.dict
	@grep -rhoE -- '-?[0-9.]+,-?[0-9.]+(;-?[0-9.]+,-?[0-9.]+)+' tests README.md | sort -u | \
	  split -a 4 -l 1 - $(FUZZ_OUT)/seeds/stroke/s

fuzz-run-%: fuzz-build
	@mkdir -p $(FUZZ_OUT)/corpus/$*
	@echo "== $* for $(SECONDS) s"
	$(ASAN_ENV) ./$(ASAN_BUILD)/fuzz/$* -max_total_time=$(SECONDS) -print_final_stats=1 \
	  -artifact_prefix=$(FUZZ_OUT)/$*- $(FUZZ_FLAGS_$*) $(FUZZ_OUT)/corpus/$* $(FUZZ_SEEDS_$*) \
	  2>$(FUZZ_OUT)/$*.log || { tail -n 80 $(FUZZ_OUT)/$*.log; exit 1; }
	@grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' $(FUZZ_OUT)/$*.log | \
	  sed 's/^/  $*: /'
