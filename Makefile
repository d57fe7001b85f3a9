# The set-up commands: `make run`, `make test`, `make install` and the rest.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PREFIX ?= /usr/local

.PHONY: all build run test asan clang install package screenshots clean format bench fuzz fuzz-build web web-picture web-bench

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/lirrowen samples

# Tests are built only when asked for or when GoogleTest is there; here they are asked for.
test:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DLIRROWEN_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DLIRROWEN_SANITIZE=ON -DLIRROWEN_BENCH=OFF"

# Warnings are errors here: the code stays clean under clang as under g++.
clang:
	$(MAKE) build BUILD=build-clang CMAKE_FLAGS="-DCMAKE_CXX_COMPILER=clang++ -DLIRROWEN_WERROR=ON"

# Figures, not tests: an optimised build of its own, the in-process
# benchmarks (their own output in $(BENCH_BUILD)/gbench.txt), then the reader
# beside less through a pty, and one table of both at the end.
BENCH_BUILD ?= build-bench
PYTHON ?= /usr/bin/python3
BENCH_FLAGS ?=
# Ninja where there is one, unless the folder was set up with another generator.
BENCH_GEN = $(if $(wildcard $(BENCH_BUILD)/CMakeCache.txt),,$(if $(shell command -v ninja 2>/dev/null),-G Ninja))

bench:
	cmake -S . -B $(BENCH_BUILD) $(BENCH_GEN) -DCMAKE_BUILD_TYPE=Release -DLIRROWEN_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target lirrowen benchmarks
	$(BENCH_BUILD)/bench/benchmarks --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
		--benchmark_out=$(BENCH_BUILD)/gbench.json --benchmark_out_format=json > $(BENCH_BUILD)/gbench.txt
	$(PYTHON) bench/ttycompare.py --reader $(BENCH_BUILD)/lirrowen --gbench $(BENCH_BUILD)/gbench.json \
		--json $(BENCH_BUILD)/tty.json $(BENCH_FLAGS)
	@if command -v emcmake > /dev/null && command -v chromium > /dev/null; then $(MAKE) web-bench; fi

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB

# The README's pictures, drawn again from the sample issues.
screenshots: build
	$(BUILD)/lirrowen_screenshots --samples samples docs

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build build-asan build-clang build-fuzz build-bench build-bare

# The libFuzzer targets, built with clang under ASan and UBSan, then run for
# FUZZ_SECONDS each in FUZZ_JOBS parallel jobs (CI runs them for a minute).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= $(JOBS)
fuzz-build:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DLIRROWEN_FUZZ=ON -DLIRROWEN_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target decoder_fuzz loader_fuzz ui_fuzz

fuzz: fuzz-build
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The reader in a web page, in $(WEB_BUILD)/site (needs emscripten; the
# libraries' sources are fetched once into $(WEB_BUILD)/sources).
WEB_BUILD ?= build-web
web:
	web/build.sh $(WEB_BUILD) $(JOBS)

# The README's picture of the page, and the page's figures (bench/web_bench.py).
web-picture: web
	$(PYTHON) web/tests/picture.py --site $(WEB_BUILD)/site --out docs/web-page.png

web-bench: web
	$(PYTHON) bench/web_bench.py --site $(WEB_BUILD)/site --json $(WEB_BUILD)/bench.json
