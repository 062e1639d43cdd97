# The two user commands and a few helpers.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE_FLAGS ?=

.PHONY: run test build install bench clean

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

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x $$b ] && $$b; done

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
