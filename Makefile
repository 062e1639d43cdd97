# The two user commands and a few helpers. `make run` and `make test` first
# install what a Debian machine lacks for them (tools/debian-deps.sh).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
# The second compiler and the static checks.
CLANG_BUILD ?= build-clang
CLANG_FLAGS = -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
RUN_CLANG_TIDY ?= run-clang-tidy
CLANG_FORMAT ?= clang-format

.PHONY: run test build configure install deb bench clean test-clang tidy format format-check fuzz

configure:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds only the predictor and starts it in run/, seeded once from data/ so a
# first start finds its files. Leaving it (Ctrl-C, Ctrl-D, 18 "E") ends make
# quietly; any other status is make's failure.
run:
	@sh tools/debian-deps.sh run
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target hfp_mvx
	@mkdir -p run
	@for f in data/*; do b=$$(basename $$f); [ -f $$f ] || continue; [ -e run/$$b ] || cp $$f run/$$b || exit 1; done
	@cd run && { $(abspath $(BUILD))/app/hfp_mvx; s=$$?; [ $$s -eq 0 ] || [ $$s -eq 1 ] || [ $$s -eq 130 ] || exit $$s; }

test:
	@sh tools/debian-deps.sh test
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same build and tests with Clang, in its own tree.
test-clang:
	@sh tools/debian-deps.sh checks
	$(MAKE) test BUILD=$(CLANG_BUILD) CMAKE_FLAGS="$(CLANG_FLAGS) $(CMAKE_FLAGS)"

# clang-tidy (.clang-tidy) over every compiled file; any finding fails.
# (run-clang-tidy 14 has no -warnings-as-errors: its log is searched instead.)
tidy:
	@sh tools/debian-deps.sh checks
	@# A tree CI already built (with the sanitizers) is read as it is configured.
	@[ -f $(CLANG_BUILD)/compile_commands.json ] || \
	  cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CLANG_FLAGS) >/dev/null
	@# Generated headers (the built-in files) must exist before the sources are read.
	cmake --build $(CLANG_BUILD) -j $(JOBS) >/dev/null
	@$(RUN_CLANG_TIDY) -p $(CLANG_BUILD) -j $(JOBS) -quiet >$(CLANG_BUILD)/tidy.log 2>&1; rc=$$?; \
	  if [ $$rc -ne 0 ] || grep -qE '(warning|error): ' $(CLANG_BUILD)/tidy.log; then \
	    grep -E -A3 '(warning|error): ' $(CLANG_BUILD)/tidy.log; echo "clang-tidy: findings (rc $$rc)"; exit 1; \
	  fi; echo "clang-tidy: no findings"

# Layout (.clang-format) of every tracked source file.
format-check:
	@sh tools/debian-deps.sh checks
	git ls-files '*.h' '*.cpp' | xargs $(CLANG_FORMAT) --dry-run -Werror
format:
	git ls-files '*.h' '*.cpp' | xargs $(CLANG_FORMAT) -i

# The libFuzzer programs (Clang, ASan + UBSan) in their own tree, each run
# FUZZ_SECONDS on a scratch copy of its seeds; any finding fails.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 20
fuzz:
	@sh tools/debian-deps.sh checks
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DMVX_FUZZ=ON -DMVX_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target mvx_fuzzers
	tests/fuzz/run_all.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x $$b ] && $$b; done

# Both build only what they install, not the tests and benchmarks.
install: configure
	cmake --build $(BUILD) -j $(JOBS) --target mvx_installed
	cmake --install $(BUILD) --prefix $(PREFIX)

# The three packages skipcast-mvx, libskipcast0 and libskipcast-dev
# (NAME_VERSION-1_ARCH.deb) in the build folder.
deb: configure
	cmake --build $(BUILD) -j $(JOBS) --target mvx_installed
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
