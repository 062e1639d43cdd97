# The two user commands and a few helpers.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE_FLAGS ?=
# The second compiler and the static checks.
CLANG_BUILD ?= build-clang
CLANG_FLAGS = -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
RUN_CLANG_TIDY ?= run-clang-tidy
CLANG_FORMAT ?= clang-format

.PHONY: run test build install bench clean test-clang tidy format format-check

build:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# Starts the predictor in run/, seeded once from data/ so a first start finds its files.
run: build
	@mkdir -p run
	@for f in data/*; do b=$$(basename $$f); [ -e run/$$b ] || cp $$f run/$$b; done
	cd run && ../$(BUILD)/app/hfp_mvx

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The same build and tests with Clang, in its own tree.
test-clang:
	$(MAKE) test BUILD=$(CLANG_BUILD) CMAKE_FLAGS="$(CLANG_FLAGS) $(CMAKE_FLAGS)"

# clang-tidy (.clang-tidy) over every compiled file; any finding fails.
# (run-clang-tidy 14 has no -warnings-as-errors: its log is searched instead.)
tidy:
	cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release $(CLANG_FLAGS) >/dev/null
	@$(RUN_CLANG_TIDY) -p $(CLANG_BUILD) -j $(JOBS) -quiet >$(CLANG_BUILD)/tidy.log 2>&1; rc=$$?; \
	  if [ $$rc -ne 0 ] || grep -qE '(warning|error): ' $(CLANG_BUILD)/tidy.log; then \
	    grep -E -A3 '(warning|error): ' $(CLANG_BUILD)/tidy.log; echo "clang-tidy: findings (rc $$rc)"; exit 1; \
	  fi; echo "clang-tidy: no findings"

# Layout (.clang-format) of every tracked source file.
format-check:
	git ls-files '*.h' '*.cpp' | xargs $(CLANG_FORMAT) --dry-run -Werror
format:
	git ls-files '*.h' '*.cpp' | xargs $(CLANG_FORMAT) -i

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x $$b ] && $$b; done

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
