# The two commands of the README. Both install what is missing first.
BUILD_RELEASE ?= build/release
BUILD_TEST    ?= build/test
JOBS          ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test deps build-release build-test bench clean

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

bench: deps
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTC_TESTS=ON >/dev/null
	@cmake --build build/bench -j $(JOBS) --target tc_bench
	./build/bench/tc_bench

clean:
	rm -rf build
