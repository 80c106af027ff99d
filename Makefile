# Entry points: `make test` and `make run` work on a fresh Debian 12 machine.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# How long `make fuzz` runs each fuzz target.
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
# What `make test` adds: the test packages and the test suites. `make run`
# needs neither.
DEPS_FLAGS  :=
TEST_FLAGS  :=

.PHONY: all deps configure build test run bench balance gallery asan-test fuzz-build fuzz fuzz-seeds clean

all: build

deps:
	bash scripts/install-deps.sh $(DEPS_FLAGS)

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(TEST_FLAGS) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

test: DEPS_FLAGS := --tests
test: TEST_FLAGS := -DORVANTA_TESTS=ON
test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

run: build
	@if [ -x $(BUILD)/Orvanta2 ]; then ./$(BUILD)/Orvanta2; \
	else echo "Orvanta2 has no program entry yet: nothing to run."; exit 1; fi

# The benchmarks (bench/), pinned to one core (BENCH_CPU) where taskset is
# at hand. They are built with the tests' packages.
BENCH_CPU ?= 0
bench: DEPS_FLAGS := --tests
bench: TEST_FLAGS := -DORVANTA_TESTS=ON
bench: build
	$(if $(shell command -v taskset),taskset -c $(BENCH_CPU)) ./$(BUILD)/bench/device_bench
	$(if $(shell command -v taskset),taskset -c $(BENCH_CPU)) ./$(BUILD)/bench/city_bench
	$(if $(shell command -v taskset),taskset -c $(BENCH_CPU)) ./$(BUILD)/bench/startup_bench
	$(if $(shell command -v taskset),taskset -c $(BENCH_CPU)) ./$(BUILD)/bench/frame_bench
	$(if $(shell command -v taskset),taskset -c $(BENCH_CPU)) ./$(BUILD)/bench/state_bench
	$(if $(shell command -v taskset),taskset -c $(BENCH_CPU)) ./$(BUILD)/bench/window_bench

# Whole 100-day games of scripted players (diligent, worker, student, idle,
# reckless), five seeds each, on the shipped data: a table of quest days,
# scores, money, meals missed and failures (a measurement, not a test).
balance: build
	./$(BUILD)/bench/balance_run

# A played game drawn screen by screen in both layouts (the main menu, the
# map day by day, every building through its tabs, the milestones met, every
# tip, popup style and tooltip), one PNG each under $(BUILD)/gallery/ with an
# index.html, for a person's review; then the pictures are checked: none
# mostly one colour unless listed as plain, none missing.
gallery: DEPS_FLAGS := --tests
gallery: TEST_FLAGS := -DORVANTA_TESTS=ON
gallery: build
	cd $(BUILD) && ./game_tests --gtest_also_run_disabled_tests \
		--gtest_filter='Layouts/GalleryTest.DISABLED_DrawsEveryScreenOfAPlayedGame/*'; \
		drawn=$$?; ./game_tests --gtest_also_run_disabled_tests \
		--gtest_filter='GalleryCheckTest.DISABLED_NoPictureIsPlainAndNoneIsMissing' && exit $$drawn
	@echo "The gallery: $(BUILD)/gallery/index.html"

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer,
# compiled by clang (in half the time g++ takes with both sanitizers).
asan-test: DEPS_FLAGS := --sanitize
asan-test: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DORVANTA_SANITIZE=ON -DORVANTA_TESTS=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j$(JOBS)

# The fuzz targets, built with clang, libFuzzer and both sanitizers.
fuzz-build:
	bash scripts/install-deps.sh --fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DORVANTA_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets

# Runs every fuzz target for FUZZ_SECONDS; fails on any finding.
fuzz: fuzz-build
	bash tests/fuzz/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Writes the seed corpora again (they are committed).
fuzz-seeds: fuzz-build
	./$(FUZZ_BUILD)/tests/fuzz/make_fuzz_seeds tests/fuzz/corpus

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
