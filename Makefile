# The front door. CMake does the work; see CMakePresets.json.

PREFIX ?= /usr/local
SOURCES = $(shell git ls-files '*.h' '*.c' '*.cpp')

.PHONY: all release sanitize demo test bench fuzz format lint install packages clean

all: release

packages:
	@tools/install-packages

build/%/build.ninja: | packages
	cmake --preset $*

release sanitize: %: build/%/build.ninja
	cmake --build build/$@ --target vern

test: build/release/build.ninja build/sanitize/build.ninja
	cmake --build build/release
	ctest --test-dir build/release --output-on-failure -j $(shell nproc)
	cmake --build build/sanitize
	ctest --test-dir build/sanitize --output-on-failure -j $(shell nproc)

demo: release
	build/release/bin/vern render examples/sample.pdf --dpi 144 -o build/sample.png
	build/release/bin/vern text examples/sample.pdf
	@echo "The page is drawn in build/sample.png"

bench: build/release/build.ninja
	cmake --build build/release --target vern_bench
	build/release/bin/vern_bench

# Every fuzz target at once, FUZZ_TIME seconds each; FUZZ_SEEDS may name folders of files to start from.
FUZZ_TIME ?= 60
FUZZ_SEEDS ?=

fuzz: build/fuzz/build.ninja
	cmake --build build/fuzz --target fuzzers
	tools/fuzz build/fuzz $(FUZZ_TIME) $(FUZZ_SEEDS)

format: packages
	@clang-format -i $(SOURCES)

lint: sanitize
	@clang-format --dry-run --Werror $(SOURCES)
	@printf '%s\n' $(filter-out tests/%,$(filter %.cpp,$(SOURCES))) | xargs -P $(shell nproc) -n 4 clang-tidy --quiet -p build/sanitize

install: release
	cmake --install build/release --prefix $(PREFIX)

clean:
	rm -rf build
