# The commands of the README. Each installs what is missing first.
BUILD_RELEASE ?= build/release
BUILD_TEST    ?= build/test
BUILD_WEB     ?= build/web
JOBS          ?= $(shell nproc 2>/dev/null || echo 2)
# make install: where the game goes (DESTDIR is put in front, for staging).
PREFIX        ?= /usr/local
# make package: the build it is made from (the release build by default).
BUILD_PACKAGE ?= $(BUILD_RELEASE)
PACKAGE_TYPE  ?= Release
# make serve: where the page is served (the loopback by default; HOST=0.0.0.0
# for a phone on the same network).
PORT          ?= 8642
HOST          ?= 127.0.0.1

# A test that hangs fails after 10 minutes instead of holding CI to its limit.
.PHONY: run test deps build-release build-test bench clean install package web serve test-web sanitize tsan fuzz soak

deps:
	@./scripts/install-deps

build-release: deps
	@cmake -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD_RELEASE) -j $(JOBS) --target tiny-chefs

run: build-release
	./$(BUILD_RELEASE)/tiny-chefs $(ARGS)

build-test: deps
	@cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTC_TESTS=ON >/dev/null
	@cmake --build $(BUILD_TEST) -j $(JOBS)

test: build-test
	cd $(BUILD_TEST) && ctest --output-on-failure --timeout 600 -j $(JOBS)

# The soak (tests/soak): SEEDS seeded runs of random play in each kitchen and
# in the frame, each followed by follow-hand, then follow-hand from every
# resting moment of the kitchen scripts. A run that fails leaves the script
# that replays it in $(BUILD_TEST)/soak-failures (make test runs a few).
SEEDS         ?= 1000
soak: build-test
	./$(BUILD_TEST)/tc_soak --seeds $(SEEDS) --jobs $(JOBS) --out $(BUILD_TEST)/soak-failures
	./$(BUILD_TEST)/tc_soak --resting tests/scripts/*_kitchen*.tcs --jobs $(JOBS) --out $(BUILD_TEST)/soak-failures

# The tests again under the sanitizers (CI runs both after `make test`):
# sanitize: every test with the address and undefined-behaviour sanitizers;
# tsan: the tests of the threaded parts (ad services, consent, web requests,
# the main-thread hand-off) with the thread sanitizer; its build compiles only
# the unit test files holding those suites (TSAN_SUITES).
BUILD_ASAN    ?= build/asan
BUILD_TSAN    ?= build/tsan
SANITIZER_DIR := $(CURDIR)/tests/sanitizers
TSAN_SUITES   ?= Ad|Ads|AppOpen|Consent|CrossPromo|WebRequest|MainThread
TSAN_TESTS    ?= ^($(TSAN_SUITES))|^script[.](ads_|crosspromo_)

# intercept_tls_get_addr=0: under load the leak check at exit read a bogus
# dynamic-TLS range (of a dlopen'd graphics library) and crashed its tracer.
sanitize: deps
	@cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTC_TESTS=ON -DTC_ASAN=ON >/dev/null
	@cmake --build $(BUILD_ASAN) -j $(JOBS) --target unit_tests tiny-chefs tc_soak
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1:strict_init_order=1:intercept_tls_get_addr=0 \
	  LSAN_OPTIONS=suppressions=$(SANITIZER_DIR)/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure --timeout 600 -j $(JOBS)

tsan: deps
	@cmake -S . -B $(BUILD_TSAN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTC_TESTS=ON -DTC_TSAN=ON \
	  -DTC_UNIT_SUITES='$(TSAN_SUITES)' >/dev/null
	@cmake --build $(BUILD_TSAN) -j $(JOBS) --target unit_tests tiny-chefs
	cd $(BUILD_TSAN) && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(SANITIZER_DIR)/tsan.supp \
	  ctest --output-on-failure --timeout 600 -j $(JOBS) -R '$(TSAN_TESTS)'

# The fuzz targets of tests/fuzz, each for FUZZ_SECONDS (CI runs them for a
# few seconds; run `make fuzz FUZZ_SECONDS=3600` for a long search). Each keeps
# its corpus in $(BUILD_FUZZ)/corpus, seeded from the shipped scripts and
# scenes; a crash leaves its input in $(BUILD_FUZZ) to replay with the target.
BUILD_FUZZ    ?= build/fuzz
FUZZ_SECONDS  ?= 300

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTC_FUZZ=ON >/dev/null
	@cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_script_parser fuzz_scene_loader
	@mkdir -p $(BUILD_FUZZ)/corpus/script_parser $(BUILD_FUZZ)/corpus/scene_loader
	cd $(BUILD_FUZZ) && ./fuzz_script_parser -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -dict=$(CURDIR)/tests/fuzz/script.dict corpus/script_parser $(CURDIR)/tests/scripts
	cd $(BUILD_FUZZ) && ./fuzz_scene_loader -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -dict=$(CURDIR)/tests/fuzz/scene.dict corpus/scene_loader $(CURDIR)/assets/scenes \
	  $(CURDIR)/tests/fixtures/assets/scenes

install: deps
	@cmake -S . -B $(BUILD_RELEASE) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=$(PREFIX) \
	  -DCMAKE_INSTALL_BINDIR=bin >/dev/null
	@cmake --build $(BUILD_RELEASE) -j $(JOBS)
	DESTDIR=$(DESTDIR) cmake --install $(BUILD_RELEASE)

# A Debian package in $(BUILD_PACKAGE), installing under /usr, the binary in
# /usr/games as Debian keeps its games.
package:
	@./scripts/install-deps package
	@cmake -S . -B $(BUILD_PACKAGE) -DCMAKE_BUILD_TYPE=$(PACKAGE_TYPE) -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_INSTALL_BINDIR=games >/dev/null
	@cmake --build $(BUILD_PACKAGE) -j $(JOBS)
	cd $(BUILD_PACKAGE) && cpack -G DEB

bench: deps
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTC_TESTS=ON >/dev/null
	@cmake --build build/bench -j $(JOBS) --target tc_bench
	./build/bench/tc_bench

# The browser build: its own libraries (built once, cached outside the tree)
# and its own build dir, so the desktop build and make test never wait for it.
# Emscripten's JavaScript tools need Debian's node modules (node-acorn), which a
# Node.js from elsewhere does not look for.
web: export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web:
	@JOBS=$(JOBS) ./scripts/install-web-deps
	@emcmake cmake -S . -B $(BUILD_WEB) -DCMAKE_BUILD_TYPE=Release \
	  -DTC_WEB_PREFIX="$$(./scripts/install-web-deps --print-prefix)" >/dev/null
	@cmake --build $(BUILD_WEB) -j $(JOBS) --target web-page

serve: web
	@./tests/web/node-deps
	@node tests/web/serve.mjs $(BUILD_WEB) $(PORT) $(HOST)

# The page in headless Chromium against the desktop build's screenshot; first,
# two builds of its libraries at once on a scratch cache.
test-web: web build-test
	@./tests/run-web-deps-at-once
	@./tests/web/run $(BUILD_WEB) $(BUILD_TEST)

clean:
	rm -rf build
