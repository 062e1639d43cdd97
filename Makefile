# The two user commands and a few helpers. `make run` and `make test` first
# install what a Debian machine lacks for them (tools/debian-deps.sh).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
CMAKE_FLAGS ?=

.PHONY: run test build configure install deb bench clean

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
	@for f in data/*; do b=$$(basename $$f); [ -e run/$$b ] || cp $$f run/$$b; done
	@cd run && { $(abspath $(BUILD))/app/hfp_mvx; s=$$?; [ $$s -eq 0 ] || [ $$s -eq 1 ] || [ $$s -eq 130 ] || exit $$s; }

test:
	@sh tools/debian-deps.sh test
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x $$b ] && $$b; done

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# skipcast-mvx_VERSION_ARCH.deb in the build folder.
deb: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD)
