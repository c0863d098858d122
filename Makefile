# The two commands of the README. Both install what is missing first.
BUILD_RELEASE ?= build/release
BUILD_TEST    ?= build/test
JOBS          ?= $(shell nproc 2>/dev/null || echo 2)
# make install: where the game goes (DESTDIR is put in front, for staging).
PREFIX        ?= /usr/local
# make package: the build it is made from (the release build by default).
BUILD_PACKAGE ?= $(BUILD_RELEASE)
PACKAGE_TYPE  ?= Release

.PHONY: run test deps build-release build-test bench clean install package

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
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS)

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

clean:
	rm -rf build
